# Install layout of the documents and examples, and the Debian package: cpack -G DEB.

# Debian keeps a package's documents under its lower-case name.
set(torvale_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/torvale)
install(FILES README.md DESTINATION ${torvale_docdir})
install(DIRECTORY docs DESTINATION ${torvale_docdir}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.tvl.txt")
install(DIRECTORY examples DESTINATION ${torvale_docdir}
        FILES_MATCHING PATTERN "*.txt" PATTERN "*.md" PATTERN "*.png" PATTERN "*.sim")

# The runtime core image, where the Program command looks after the executable's folder;
# the Intel HEX beside it is for ISP tools.
if(TARGET torvale_core_image)
    install(FILES ${TORVALE_CORE_IMAGE} ${TORVALE_CORE_HEX} DESTINATION ${CMAKE_INSTALL_DATADIR}/torvale)
endif()

set(CPACK_PACKAGE_NAME torvale)
set(CPACK_PACKAGE_VENDOR "Torvale")
set(CPACK_PACKAGE_CONTACT "Torvale developers <torvale@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ladder programming tool for an STC89C58RD+ controller")
# One string with line breaks: a list would join its lines with ';'.
set(CPACK_PACKAGE_DESCRIPTION "Draw a ladder diagram, build it into an instruction list, encode it\n\
into byte code inside a firmware image and watch the running controller\n\
light up the ladder over a serial cable. Includes torvale-cli for scripts,\n\
torvale-sim, a soft controller, and the runtime core image for the chip.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY torvale)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# dpkg-shlibdeps names the exact Qt 6, zlib and C++ runtime packages the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows ask for DejaVu Sans, the ladder for Arial, whose metrics Liberation Sans has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation")
include(CPack)

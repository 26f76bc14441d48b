# Install layout of the documents and examples, and the Debian package: cpack -G DEB.

# Debian keeps a package's documents under its lower-case name.
set(torvale_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/torvale)
install(FILES README.md DESTINATION ${torvale_docdir})
# Debian's machine-readable copyright and the changelog, compressed as Debian keeps it.
install(FILES data/debian/copyright DESTINATION ${torvale_docdir})
set(torvale_changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${torvale_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/debian/changelog
            ${PROJECT_BINARY_DIR}/changelog
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
    VERBATIM)
add_custom_target(torvale_changelog ALL DEPENDS ${torvale_changelog_gz})
install(FILES ${torvale_changelog_gz} DESTINATION ${torvale_docdir})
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
set(CPACK_PACKAGE_CONTACT "Torvale developers <torvale@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Torvale developers <torvale@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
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

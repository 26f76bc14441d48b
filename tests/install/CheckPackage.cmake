# Makes the Debian package into a folder of its own and has lintian check it:
# no error may be reported. It packages the build as it is and builds nothing.
# cmake -DBUILD_DIR=... -DOUT=... -DLINTIAN=... -DCPACK=... -P CheckPackage.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# cpack first builds the whole tree (its preinstall step) when the tree was made with
# Makefiles: here it would relink torvale and remake its manual page while other tests
# run them. The package is made from what is built: Ninja has no preinstall step, and
# the generator named here decides nothing else.
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                        -D CPACK_CMAKE_GENERATOR=Ninja
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${OUT}/*.deb")
if(NOT status EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack made no package (${status}): ${output}")
endif()
execute_process(COMMAND "${LINTIAN}" --fail-on error ${packages}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
file(REMOVE_RECURSE "${OUT}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian found errors in the package:\n${report}")
endif()

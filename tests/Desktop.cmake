# Tests of Torvale as a desktop tool: the install, the icon, torvale's command line.

# The install: every file in a temporary prefix, and the installed torvale-cli runs.
add_test(NAME InstallPutsEveryFileInPlace
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
                 -DEXPECT_CORE=$<TARGET_EXISTS:torvale_core_image> -DEXPECT_SIM=$<TARGET_EXISTS:torvale-sim>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/install/CheckInstall.cmake)

# The Debian package has no lintian error. A sanitizer build is never packaged.
find_program(LINTIAN lintian)
if(LINTIAN AND NOT TORVALE_SANITIZE)
    add_test(NAME PackageHasNoLintianError
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                     -DOUT=${CMAKE_CURRENT_BINARY_DIR}/package-check -DLINTIAN=${LINTIAN}
                     -DCPACK=${CMAKE_CPACK_COMMAND}
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/install/CheckPackage.cmake)
endif()

# torvale's command line; --help, --version and wrong usage must answer without any display.
target_sources(window_tests PRIVATE app/StartArgumentsTest.cpp app/ApplicationTest.cpp)
target_sources(io_cli_tests PRIVATE view/AppIconTest.cpp)
foreach(request IN ITEMS help version bogus)
    add_test(NAME TorvaleAnswers-${request}-WithoutADisplay
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:torvale> -DREQUEST=--${request}
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/app/RunWithoutDisplay.cmake)
endforeach()

# The set-up's progress report from apt's status lines.
add_test(NAME SetupReportsAptProgress
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/AptProgressTest.sh ${PROJECT_SOURCE_DIR})

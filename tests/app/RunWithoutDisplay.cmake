# Runs torvale --help, --version or a wrong option with no display at all and checks its
# answer and status.
# cmake -DPROGRAM=path/to/torvale -DREQUEST=--help|--version|--bogus -P RunWithoutDisplay.cmake
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND ${PROGRAM} ${REQUEST} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 30)
if(REQUEST STREQUAL "--bogus")
    # Wrong usage: said with the usage and status 64 before Qt looks for a screen.
    if(NOT status EQUAL 64 OR output OR NOT errors MATCHES "^torvale: unknown option '--bogus'\nusage: torvale \\[PROGRAM\\]\n")
        message(FATAL_ERROR "torvale ${REQUEST} gave status ${status}, output '${output}', errors '${errors}'")
    endif()
    return()
endif()
if(REQUEST STREQUAL "--version")
    set(expected "^Torvale 0\\.11\n$")
else()
    set(expected "^usage: torvale \\[PROGRAM\\]\n")
endif()
if(NOT status EQUAL 0 OR NOT output MATCHES "${expected}" OR errors)
    message(FATAL_ERROR "torvale ${REQUEST} gave status ${status}, output '${output}', errors '${errors}'")
endif()

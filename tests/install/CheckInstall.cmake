# Installs the build into a temporary prefix and checks that every file a desktop
# needs is there and that the installed torvale-cli runs.
# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECT_CORE=ON|OFF -DEXPECT_SIM=ON|OFF -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected
    bin/torvale
    bin/torvale-cli
    share/applications/torvale.desktop
    share/mime/packages/torvale.xml
    share/icons/hicolor/scalable/apps/torvale.svg
    share/man/man1/torvale.1.gz
    share/man/man1/torvale-cli.1.gz
    share/doc/torvale/README.md
    share/doc/torvale/copyright
    share/doc/torvale/changelog.gz
    share/metainfo/org.example.torvale.metainfo.xml
    share/doc/torvale/docs/errors.md
    share/doc/torvale/docs/file-formats.md
    share/doc/torvale/examples/README.md)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/torvale.png)
endforeach()
foreach(example IN ITEMS start-stop traffic-light counter-reset compare-alarm mc-block word-calc)
    list(APPEND expected share/doc/torvale/examples/${example}.tvl.txt share/doc/torvale/examples/${example}.png)
endforeach()
if(EXPECT_CORE)
    list(APPEND expected "share/torvale/TorvaleForSTC89C58RD+.bin" "share/torvale/TorvaleForSTC89C58RD+.hex")
endif()
if(EXPECT_SIM)
    list(APPEND expected bin/torvale-sim share/man/man1/torvale-sim.1.gz
         share/doc/torvale/examples/start-stop.sim)
endif()

set(missing "")
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        list(APPEND missing ${path})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed: ${missing}")
endif()

file(GLOB pages "${PREFIX}/share/man/man1/*.gz")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -t "${page}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${page}.gz is no gzip file")
    endif()
endforeach()

# A file manager opens a program with Torvale only when the entry names the type the MIME file defines.
file(READ "${PREFIX}/share/applications/torvale.desktop" entry)
file(READ "${PREFIX}/share/mime/packages/torvale.xml" mime)
string(REGEX MATCH "mime-type type=\"([^\"]+)\"" found "${mime}")
set(type "${CMAKE_MATCH_1}")
if(NOT type OR NOT entry MATCHES "\nMimeType=${type};")
    message(FATAL_ERROR "the desktop entry does not name the MIME type '${type}'")
endif()
if(NOT entry MATCHES "\nExec=torvale %f\n" OR NOT entry MATCHES "\nIcon=torvale\n")
    message(FATAL_ERROR "the desktop entry does not start torvale with its icon")
endif()

find_program(desktop_file_validate desktop-file-validate)
if(desktop_file_validate)
    execute_process(COMMAND ${desktop_file_validate} "${PREFIX}/share/applications/torvale.desktop"
                    RESULT_VARIABLE status OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
    if(NOT status EQUAL 0 OR complaints)
        message(FATAL_ERROR "desktop-file-validate: ${complaints}")
    endif()
endif()

# Software centres read the AppStream entry; it must validate and name the desktop entry.
find_program(appstreamcli appstreamcli)
if(appstreamcli)
    execute_process(COMMAND ${appstreamcli} validate --no-net --pedantic
                            "${PREFIX}/share/metainfo/org.example.torvale.metainfo.xml"
                    RESULT_VARIABLE status OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate: ${complaints}")
    endif()
endif()
file(READ "${PREFIX}/share/metainfo/org.example.torvale.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">torvale.desktop</launchable>")
    message(FATAL_ERROR "the AppStream entry does not name torvale.desktop")
endif()
file(READ "${PREFIX}/share/doc/torvale/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\nLicense: MIT\n")
    message(FATAL_ERROR "share/doc/torvale/copyright is not in Debian's machine-readable format")
endif()

# Where the desktop's own tools are at hand, ask them as a file manager would: an example's
# type, and the application that opens it.
find_program(update_mime_database update-mime-database)
find_program(update_desktop_database update-desktop-database)
find_program(gio gio)
if(update_mime_database AND update_desktop_database AND gio)
    execute_process(COMMAND ${update_mime_database} "${PREFIX}/share/mime")
    execute_process(COMMAND ${update_desktop_database} "${PREFIX}/share/applications")
    set(desktop_env ${CMAKE_COMMAND} -E env "PATH=${PREFIX}/bin:$ENV{PATH}"
        "XDG_DATA_DIRS=${PREFIX}/share:/usr/share" "XDG_DATA_HOME=${PREFIX}/share"
        "XDG_CONFIG_HOME=${PREFIX}/config")
    execute_process(COMMAND ${desktop_env} ${gio} info -a standard::content-type
                            "${PREFIX}/share/doc/torvale/examples/start-stop.tvl.txt"
                    OUTPUT_VARIABLE info ERROR_QUIET)
    execute_process(COMMAND ${desktop_env} ${gio} mime ${type} OUTPUT_VARIABLE handler ERROR_QUIET)
    if(NOT info MATCHES "content-type: ${type}
" OR NOT handler MATCHES "Default application[^
]*: torvale.desktop")
        message(FATAL_ERROR "the desktop does not open an example with Torvale:
${info}
${handler}")
    endif()
endif()

execute_process(COMMAND "${PREFIX}/bin/torvale-cli" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version STREQUAL "Torvale 0.11\n")
    message(FATAL_ERROR "installed torvale-cli --version gave ${status}: '${version}'")
endif()
# The installed tools make a firmware image from an installed example and the installed core.
if(EXPECT_CORE)
    set(image "${PREFIX}/start-stop.bin")
    execute_process(COMMAND "${PREFIX}/bin/torvale-cli" image
                            "${PREFIX}/share/doc/torvale/examples/start-stop.tvl.txt"
                            "${PREFIX}/share/torvale/TorvaleForSTC89C58RD+.bin" "${image}"
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT EXISTS "${image}")
        message(FATAL_ERROR "the installed torvale-cli wrote no image (${status}): ${errors}")
    endif()
    file(SIZE "${PREFIX}/share/torvale/TorvaleForSTC89C58RD+.bin" core_size)
    file(SIZE "${image}" image_size)
    # The user area at 5635 holds the program's byte code, LD X0 (1 0) first.
    file(READ "${image}" user_area OFFSET 5635 LIMIT 2 HEX)
    if(NOT image_size EQUAL core_size OR NOT user_area STREQUAL "0100")
        message(FATAL_ERROR "the image is ${image_size} bytes (core ${core_size}); its user area begins ${user_area}")
    endif()
endif()

file(REMOVE_RECURSE "${PREFIX}")

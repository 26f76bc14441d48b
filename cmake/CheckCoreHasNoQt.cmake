# Fails the build when a file of the core folders includes a Qt header.
# Usage: cmake -DSOURCE_DIR=<src> -P CheckCoreHasNoQt.cmake
# The core holds every rule of the system and must build, test and fuzz without Qt.
set(core_folders document editor compiler target files link runtime)

set(qt_include "^[ \t]*#[ \t]*include[ \t]*[<\"]((Qt[A-Za-z]*/)?Q[A-Za-z0-9_]*|q[a-z0-9_]+\\.h)[>\"]")
set(offenders "")
foreach(folder ${core_folders})
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
                              "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc")
    foreach(source ${sources})
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
        file(STRINGS "${source}" lines REGEX "${qt_include}")
        foreach(line ${lines})
            string(STRIP "${line}" line)
            list(APPEND offenders "src/${relative}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "The core must not include Qt headers:\n  ${listed}")
endif()

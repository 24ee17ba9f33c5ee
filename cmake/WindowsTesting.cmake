# The tests of the Windows build: GoogleTest compiled for the target from
# Debian's own sources (package googletest), and every test program run
# under Wine, in a Wine prefix of the build's own (scripts/wine-run).

set(PITCHMOMENT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(NOT EXISTS ${PITCHMOMENT_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are missing in ${PITCHMOMENT_GOOGLETEST_SOURCE}: scripts/install-deps --windows")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PITCHMOMENT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The DLLs that the test programs load: Qt's and the compiler's runtime. The
# programs run from the build tree, where nothing is copied beside them.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE winpthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ABSOLUTE)
get_filename_component(libstdcxx_dir ${libstdcxx_dll} DIRECTORY)
get_filename_component(winpthread_dir ${winpthread_dll} DIRECTORY)
set(PITCHMOMENT_WINE_DLL_PATH "${qt_bin};${libstdcxx_dir};${winpthread_dir}")
set(PITCHMOMENT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The Wine prefix of the tests, made on first use")

set(wine_run ${CMAKE_BINARY_DIR}/wine-run)
file(CONFIGURE OUTPUT ${wine_run} CONTENT [[#!/bin/sh
# Runs a program of this build under Wine (made by cmake/WindowsTesting.cmake).
PITCHMOMENT_WINE_PREFIX='@PITCHMOMENT_WINE_PREFIX@' PITCHMOMENT_WINE_DLL_PATH='@PITCHMOMENT_WINE_DLL_PATH@' \
  exec '@PROJECT_SOURCE_DIR@/scripts/wine-run' "$@"
]] @ONLY)
file(CHMOD ${wine_run} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run})

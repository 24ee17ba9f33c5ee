# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which std::thread and Qt need). Used for Qt itself
# (scripts/build-qt-windows) and for the program (the `windows` preset).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(PITCHMOMENT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PITCHMOMENT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PITCHMOMENT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PITCHMOMENT_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${PITCHMOMENT_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PITCHMOMENT_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers of the target only; programs are the machine's own.
# Qt and MPFR built for Windows (scripts/build-qt-windows and
# scripts/build-mpfr-windows) join the target's root so that find_package
# and pkg-config find them.
set(CMAKE_FIND_ROOT_PATH /usr/${PITCHMOMENT_MINGW_TRIPLET})
set(pkg_config_libdir /usr/${PITCHMOMENT_MINGW_TRIPLET}/lib/pkgconfig)
foreach(prefix ${PITCHMOMENT_QT_WINDOWS_PREFIX} ${PITCHMOMENT_MPFR_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
  string(APPEND pkg_config_libdir ":${prefix}/lib/pkgconfig")
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No pkg-config file of the machine's own libraries may leak in.
set(ENV{PKG_CONFIG_LIBDIR} ${pkg_config_libdir})
set(ENV{PKG_CONFIG_PATH} "")
# try_compile reads this file again in the same process, whose environment
# it shares: without the prefixes it would reset PKG_CONFIG_LIBDIR above and
# hide MPFR from the first configure.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PITCHMOMENT_QT_WINDOWS_PREFIX PITCHMOMENT_MPFR_WINDOWS_PREFIX)

# Qt takes moc, rcc and uic from the host's Qt of the same version, whose
# CMake packages are in the machine's own multiarch folder.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE host_multiarch
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${host_multiarch}/cmake)

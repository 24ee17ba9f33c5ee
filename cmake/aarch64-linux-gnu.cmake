# Cross-building for arm64 on a Debian amd64 machine with multiarch: the
# arm64 libraries live in /usr/lib/aarch64-linux-gnu, Qt's build tools (moc,
# rcc) are the machine's own, and the programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 .pc files only, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Qt takes moc, rcc and uic from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# ctest and the test discovery run the test programs under qemu-user; binfmt
# need not be set up. The programs load the machine's arm64 C library
# (libc6:arm64), so its dynamic loader must be the one beside it, not the
# cross compiler's in /usr/aarch64-linux-gnu: the two are different builds, and
# a loader of the other one hangs in the first new thread or fork.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)

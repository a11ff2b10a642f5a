# Cross-building for arm64 (AArch64 Linux) with Debian's cross compiler.
# DIHENG_ARM64_ROOT is a folder into which Debian's arm64 packages were
# unpacked (scripts/test-arm64 makes it). The C library and libstdc++ come
# with the cross compiler; Qt, libjpeg, MPFR and GMP come from that folder.
# Qt's moc, rcc and uic are the host's (QT_HOST_PATH), and the tests run
# under qemu's user-mode emulation with that folder as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT DIHENG_ARM64_ROOT)
    message(FATAL_ERROR "Set DIHENG_ARM64_ROOT to the unpacked arm64 packages")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DIHENG_ARM64_ROOT)

set(CMAKE_FIND_ROOT_PATH ${DIHENG_ARM64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's own tools (moc, rcc, uic) run on the host: the arm64 ones are not
# unpacked, and the host's Qt supplies them.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# Headers that depend on the architecture (gmp.h) live in a folder of their
# own, which the cross compiler only knows in its own tree.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${DIHENG_ARM64_ROOT}/usr/include/aarch64-linux-gnu")

# The libraries that Qt's libraries need in turn are found there too.
set(arm64Libraries ${DIHENG_ARM64_ROOT}/usr/lib/aarch64-linux-gnu ${DIHENG_ARM64_ROOT}/lib/aarch64-linux-gnu)
list(JOIN arm64Libraries ":" arm64RpathLink)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm64RpathLink}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm64RpathLink}")

set(ENV{PKG_CONFIG_LIBDIR}
    "${DIHENG_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${DIHENG_ARM64_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${DIHENG_ARM64_ROOT})

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${DIHENG_ARM64_ROOT})

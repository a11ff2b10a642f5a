# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix thread model, which std::thread and Qt need). DIHENG_WINDOWS_SYSROOT
# is the folder into which scripts/build-windows installed Qt, libjpeg-turbo,
# GMP, MPFR, zlib, libzip and libxlsxwriter built for Windows. The C library
# (the MinGW CRT) and libstdc++ come with the cross compiler. Qt's moc, rcc
# and uic are the host's (QT_HOST_PATH), of the same Qt version. The tests
# run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingwTriplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriplet}-windres)

if(NOT DIHENG_WINDOWS_SYSROOT)
    message(FATAL_ERROR "Set DIHENG_WINDOWS_SYSROOT to the libraries built for Windows")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DIHENG_WINDOWS_SYSROOT)

# The libraries are found in that folder and the compiler's own tree only:
# the host's /usr/include must not leak in.
set(CMAKE_FIND_ROOT_PATH ${DIHENG_WINDOWS_SYSROOT} /usr/${mingwTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

set(ENV{PKG_CONFIG_LIBDIR}
    "${DIHENG_WINDOWS_SYSROOT}/lib/pkgconfig:${DIHENG_WINDOWS_SYSROOT}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's wine64 is not on the PATH. CTest starts the Windows programs with
# it; scripts/test-windows gives it a Wine prefix of its own.
if(EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
endif()

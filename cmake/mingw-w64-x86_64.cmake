# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and std::mutex need). How the compiler's runtime is linked is chosen per program
# (cmake/Platform.cmake). Tests run under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ROD_MINGW_PREFIX}-windres)

# MinGW's own folder, and the folders named in CMAKE_PREFIX_PATH: the Windows builds of
# libraries Debian has none of (Qt, from scripts/build-windows-qt) are looked for only there.
set(CMAKE_FIND_ROOT_PATH /usr/${ROD_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
# pkg-config reads MinGW's own .pc files only, never the host's. Libraries Debian has no
# MinGW-w64 build of (libsodium) are built by scripts/build-windows and named to CMake.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${ROD_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ROD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ROD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROD_WINE})
endif()

# This GCC 12 inlines std::string differently from the Linux one and then reports overlaps in
# its own memcpy that cannot happen (GCC bug 105651).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

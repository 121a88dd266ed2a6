# libsodium as the target rod_sodium: the library named by ROD_SODIUM_LIBRARY with its headers
# in ROD_SODIUM_INCLUDE_DIR (a Windows build: the MinGW-w64 cross build's own, or libsodium's
# Windows release), else the one pkg-config finds (Debian's libsodium-dev).
set(ROD_SODIUM_LIBRARY "" CACHE FILEPATH "Static libsodium to link (empty: pkg-config's)")
set(ROD_SODIUM_INCLUDE_DIR "" CACHE PATH "Folder holding sodium.h, with ROD_SODIUM_LIBRARY")
if(TARGET rod_sodium)
  return()
endif()
if(ROD_SODIUM_LIBRARY)
  if(NOT EXISTS ${ROD_SODIUM_INCLUDE_DIR}/sodium.h)
    message(FATAL_ERROR "no sodium.h in ROD_SODIUM_INCLUDE_DIR=${ROD_SODIUM_INCLUDE_DIR}")
  endif()
  add_library(rod_sodium STATIC IMPORTED GLOBAL)
  # SODIUM_STATIC: no dllimport in the headers, which MSVC would otherwise take from them.
  set_target_properties(rod_sodium PROPERTIES IMPORTED_LOCATION ${ROD_SODIUM_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${ROD_SODIUM_INCLUDE_DIR}
                        INTERFACE_COMPILE_DEFINITIONS $<$<CXX_COMPILER_ID:MSVC>:SODIUM_STATIC=1>)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
  add_library(rod_sodium ALIAS PkgConfig::SODIUM)
endif()

# What the Windows builds need besides the toolchain: the API level (Windows 7 and later), a
# windows.h without min/max macros, and sources read as UTF-8 (their texts are Cyrillic).
if(WIN32)
  add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
if(MSVC)
  add_compile_options(/utf-8 /Zc:__cplusplus)
endif()

# MinGW-w64: a program links the compiler's runtime (libstdc++, libgcc, winpthread) statically
# and needs no DLL, unless it uses the Qt DLLs (target property ROD_SHARED_RUNTIME): those were
# built against the runtime DLLs, and the program shares them, so one libstdc++ serves both
# sides of the DLL boundary (exceptions, allocations and std types cross it).
if(MINGW)
  foreach(flag -static -static-libgcc -static-libstdc++)
    add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:ROD_SHARED_RUNTIME>>>:${flag}>")
  endforeach()
endif()

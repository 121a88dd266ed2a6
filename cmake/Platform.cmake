# What the Windows builds need besides the toolchain: the API level (Windows 7 and later), a
# windows.h without min/max macros, and sources read as UTF-8 (their texts are Cyrillic).
if(WIN32)
  add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
if(MSVC)
  add_compile_options(/utf-8 /Zc:__cplusplus)
endif()

# ROD_BUILD_FUZZ: every object gets libFuzzer's coverage instrumentation (clang only); the
# fuzz targets in fuzz/ link the fuzzer's main.
if(ROD_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ROD_BUILD_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link -Wno-unknown-warning-option)
endif()

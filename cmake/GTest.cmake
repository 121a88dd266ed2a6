# GoogleTest: the installed package, or built from its sources with the project's compiler
# (a cross build cannot link the host's libraries; Debian keeps the sources in
# /usr/src/googletest). Either way the targets are GTest::gtest, GTest::gtest_main, GTest::gmock.
set(ROD_GTEST_SOURCE_DIR "" CACHE PATH
    "GoogleTest sources to build with this compiler (empty: the installed package; a cross build uses /usr/src/googletest)")
set(rod_gtest_dir ${ROD_GTEST_SOURCE_DIR})
if(NOT rod_gtest_dir AND CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(rod_gtest_dir /usr/src/googletest)
endif()

if(rod_gtest_dir)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${rod_gtest_dir} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(name gtest gtest_main gmock)
    if(NOT TARGET GTest::${name})
      add_library(GTest::${name} ALIAS ${name})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

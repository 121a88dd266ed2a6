# Asio is header-only: the target rod_asio carries its include folder and, on Windows, the
# Winsock libraries. A cross build must not search the host's /usr/include as a whole, so
# only Asio's own headers are linked into the build tree from there.
set(ROD_ASIO_INCLUDE_DIR "" CACHE PATH
    "Folder holding asio.hpp (empty: the compiler's search path, or the host's Asio when cross building)")
set(rod_asio_dir ${ROD_ASIO_INCLUDE_DIR})
if(NOT rod_asio_dir AND CMAKE_CROSSCOMPILING AND EXISTS /usr/include/asio.hpp)
  set(rod_asio_dir ${CMAKE_BINARY_DIR}/asio-include)
  file(MAKE_DIRECTORY ${rod_asio_dir})
  file(CREATE_LINK /usr/include/asio.hpp ${rod_asio_dir}/asio.hpp SYMBOLIC)
  file(CREATE_LINK /usr/include/asio ${rod_asio_dir}/asio SYMBOLIC)
endif()

add_library(rod_asio INTERFACE)
if(rod_asio_dir)
  target_include_directories(rod_asio SYSTEM INTERFACE ${rod_asio_dir})
endif()
if(WIN32)
  target_link_libraries(rod_asio INTERFACE ws2_32 mswsock)
endif()

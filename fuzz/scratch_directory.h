#pragma once
// A directory of the fuzz process's own for the files a target writes: emptied after each
// input so the files never grow across inputs, removed when the process ends.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace rod::fuzz {

struct Scratch {
  Scratch()
      : path(std::filesystem::temp_directory_path() /
             ("rod_fuzz_" + std::to_string(static_cast<long>(getpid())))) {
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

inline const std::filesystem::path& ScratchDirectory() {
  static const Scratch scratch;
  return scratch.path;
}

inline void ClearScratchDirectory() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory(), error))
    std::filesystem::remove_all(entry.path(), error);
}

}  // namespace rod::fuzz

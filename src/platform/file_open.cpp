/*
 * Converts between UTF-8 text and std::filesystem paths by copying the bytes through
 * std::u8string, so the path reads them as UTF-8; JoinPath is built on both.
 */
#include "platform/file_open.h"

namespace rod::platform {

std::filesystem::path PathFromUtf8(const std::string& utf8_path) {
  return std::filesystem::path(std::u8string(utf8_path.begin(), utf8_path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return Utf8FromPath(PathFromUtf8(directory) / PathFromUtf8(name));
}

}  // namespace rod::platform

#include "platform/config_dir.h"

#include <cstdio>

#include "platform/file_open.h"

namespace rod::platform {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return std::nullopt;
  std::string content(maxBytes + 1, '\0');
  const std::size_t n = std::fread(content.data(), 1, content.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || n > maxBytes) return std::nullopt;
  content.resize(n);
  return content;
}

}  // namespace rod::platform

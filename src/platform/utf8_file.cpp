/*
 * Reads a file's bytes unchanged, in 64 KiB chunks, until fread returns nothing. ferror then tells
 * a read error, which discards the content, from the end of the file.
 */
#include "platform/utf8_file.h"

#include <cstdio>

#include "platform/file_open.h"

namespace rod::platform {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return std::nullopt;
  std::string content;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    content.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return content;
}

}  // namespace rod::platform

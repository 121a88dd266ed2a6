/*
 * Reads a small file whole, and reads one line from standard input with echo turned off while it
 * is typed.
 */
#include "platform/config_dir.h"

#include <cstdio>
#include <iostream>

#include "platform/echo_off.h"
#include "platform/file_open.h"

namespace rod::platform {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return std::nullopt;
  // One byte more than the limit is read, so a file larger than maxBytes can be told apart from
  // one exactly maxBytes long.
  std::string content(maxBytes + 1, '\0');
  const std::size_t n = std::fread(content.data(), 1, content.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || n > maxBytes) return std::nullopt;
  content.resize(n);
  return content;
}

std::optional<std::string> ReadSecretLine(const std::string& prompt) {
  std::string line;
  bool got = false;
  bool hidden = false;
  {
    const EchoOff echoOff;
    hidden = echoOff.Active();
    if (hidden) {
      std::fputs(prompt.c_str(), stderr);
      std::fflush(stderr);
    }
    // A last line with no line end still counts: getline reports failure at the end of the input,
    // but it has already filled `line`.
    got = static_cast<bool>(std::getline(std::cin, line)) || !line.empty();
  }
  if (hidden) std::fputc('\n', stderr);
  if (!got) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace rod::platform

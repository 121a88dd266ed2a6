#pragma once
// Text files as the labs keep them: Windows-1251, CR LF line ends, no byte-order mark.
// Lines are UTF-8 in memory.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace rod::platform {

// The file's lines, or nothing when it cannot be read. CR LF and lone LF both end a line;
// a last line without an end is still a line.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Creates (or truncates) the file and writes each line followed by CR LF.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Appends each line followed by CR LF, creating the file if needed.
bool AppendTextLines(const std::string& path, const std::vector<std::string>& lines);

bool FileExists(const std::string& path);

// A file kept open for appending lines, as the results files are between lines.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  AppendFile(AppendFile&& other) noexcept;
  AppendFile& operator=(AppendFile&& other) noexcept;
  ~AppendFile();

  bool Open(const std::string& path);  // append mode, created if missing
  bool IsOpen() const { return file_ != nullptr; }
  bool WriteLine(const std::string& utf8_line);  // line + CR LF, flushed
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace rod::platform

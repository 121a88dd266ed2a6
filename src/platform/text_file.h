#pragma once
// Text files as the labs keep them: Windows-1251, CR LF line ends, no byte-order mark.
// Lines are UTF-8 in memory.

#include <cstdio>
#include <deque>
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

// How far a replaced file is written before it takes the old one's place: handed to the
// operating system (it survives a crash of the application), or also forced to the disk (it
// survives a power cut too, at the price of a wait).
enum class Durability { kHandedToSystem, kSynced };

// Replaces the file by one with these lines, never leaving it half written: the lines go to a
// temporary file beside it, which is then renamed over the old file. On failure the old file
// stays as it was (and the temporary file is removed).
bool ReplaceTextLines(const std::string& path, const std::vector<std::string>& lines,
                      Durability durability);

// The process's current working directory ("" when it cannot be found).
std::string CurrentDirectory();

// The file's size in bytes, or -1 when it does not exist or cannot be examined.
long long FileSize(const std::string& path);

// Cuts the file back to `size` bytes.
bool TruncateFile(const std::string& path, long long size);

bool RemoveFile(const std::string& path);

// A file kept open for appending lines, as the results files are between lines. Each write
// is handed to the system at once (no buffer of its own), and is whole or absent: when a write
// fails, what part of it reached the file is cut off again, so that writing the same lines
// later leaves no fragment before them.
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
  bool WriteLine(const std::string& utf8_line);  // line + CR LF
  // The lines, each with CR LF, in one write.
  bool WriteLines(const std::deque<std::string>& utf8_lines);
  void Close();

 private:
  bool Write(const std::string& bytes);

  std::FILE* file_ = nullptr;
  long long size_ = -1;  // the file's size after the last whole write; -1: not a plain file
};

}  // namespace rod::platform

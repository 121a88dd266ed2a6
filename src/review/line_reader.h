#pragma once
// Results files read as a stream of lines: a chunk at a time, never the whole text at once,
// so a cycle of a million rows costs its lines and nothing more.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rod::review {

class LineReader {
 public:
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader();

  // False when the file cannot be opened for reading.
  bool Open(const std::string& path);
  // The next line's bytes as stored (Windows-1251), without its CR LF or LF; valid until the
  // next call. Nothing at the end of the file or when reading fails (then Failed()).
  std::optional<std::string_view> Next();
  bool Failed() const { return failed_; }
  // The system's error number of the failed open or read (0 when none).
  int Error() const { return error_; }
  // Bytes of the file consumed so far (for progress).
  std::size_t BytesRead() const { return consumed_; }

 private:
  bool Fill();
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::size_t consumed_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  int error_ = 0;
};

// The file's lines in UTF-8, each copied once from the read chunk; nothing when the file
// cannot be opened or read. CR LF and LF end a line; a last line without an end is a line.
// On failure `error` (when given) receives the system's error number.
std::optional<std::vector<std::string>> ReadLines(const std::string& path, int* error = nullptr);

// The report of a file that could not be read, as the platform words it.
std::string ReadFailureText(const std::string& path, int error);

}  // namespace rod::review

/*
 * Reads and writes the lab text files. Lines are UTF-8 in memory and are converted to and from
 * Windows-1251 at the file. Whole-file writes build one buffer and write it at once.
 * ReplaceTextLines writes a temporary file and renames it over the target. AppendFile keeps one
 * unbuffered stream open and remembers the size after each whole write, so a failed write can be
 * cut back to it.
 */
#include "platform/text_file.h"

#include <system_error>
#include <utility>

#include "platform/cp1251.h"
#include "platform/file_open.h"

namespace rod::platform {

namespace {

bool WriteLines(std::FILE* f, const std::vector<std::string>& lines) {
  // One buffer and one fwrite: the run journal, hundreds of lines, is written at every frame.
  std::string bytes;
  std::size_t size = 0;
  // Two bytes per line are counted for the CR LF.
  for (const auto& line : lines)
    size += line.size() + 2;
  bytes.reserve(size);
  for (const auto& line : lines) {
    bytes += Utf8ToCp1251(line);
    bytes += "\r\n";
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

bool WriteWithMode(const std::string& path, const std::vector<std::string>& lines,
                   const char* mode) {
  std::FILE* f = OpenFile(path, mode);
  if (!f) return false;
  const bool ok = WriteLines(f, lines);
  // The fclose result is checked too, because bytes still held in the C library's buffer may fail
  // only when they are flushed at close.
  return (std::fclose(f) == 0) && ok;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.append(chunk, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // A read error discards what was read rather than returning part of the file; an empty file
  // gives an empty list.
  if (failed) return std::nullopt;

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::size_t stop = end;
    // Only a CR right before the LF is dropped; a CR anywhere else stays in the line.
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(Cp1251ToUtf8(std::string_view(bytes).substr(start, stop - start)));
    // A final LF ends the scan, so "a\r\nb\n" gives two lines, not a third empty one.
    start = last ? bytes.size() : end + 1;
  }
  return lines;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteWithMode(path, lines, "wb");
}

bool AppendTextLines(const std::string& path, const std::vector<std::string>& lines) {
  return WriteWithMode(path, lines, "ab");
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(PathFromUtf8(path), ignored);
}

bool ReplaceTextLines(const std::string& path, const std::vector<std::string>& lines,
                      Durability durability) {
  const std::string temporary = path + ".tmp";
  std::FILE* f = OpenFile(temporary, "wb");
  if (!f) return false;
  bool ok = WriteLines(f, lines);
  // The C library's buffer is flushed first, so that SyncFile has every byte to force. Each step
  // still runs after an earlier failure, so the file is always closed.
  ok = (std::fflush(f) == 0) && ok;
  // On the disk before the rename, so a power cut leaves the old file or the whole new one.
  if (durability == Durability::kSynced) ok = SyncFile(f) && ok;
  ok = (std::fclose(f) == 0) && ok;
  ok = ok && RenameOver(temporary, path);
  if (!ok) RemoveFile(temporary);
  return ok;
}

std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string() : Utf8FromPath(here);
}

long long FileSize(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p = PathFromUtf8(path);
  if (!std::filesystem::is_regular_file(p, error)) return -1;
  const auto size = std::filesystem::file_size(p, error);
  return error ? -1 : static_cast<long long>(size);
}

bool TruncateFile(const std::string& path, long long size) {
  std::error_code error;
  // A negative size is refused before it could turn into a huge unsigned value.
  if (size < 0) return false;
  std::filesystem::resize_file(PathFromUtf8(path), static_cast<std::uintmax_t>(size), error);
  return !error;
}

bool RemoveFile(const std::string& path) {
  std::error_code error;
  // False both on error and when there was no file to remove.
  return std::filesystem::remove(PathFromUtf8(path), error);
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), size_(other.size_) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, nullptr);
    size_ = other.size_;
  }
  return *this;
}

AppendFile::~AppendFile() {
  Close();
}

bool AppendFile::Open(const std::string& path) {
  Close();
  file_ = OpenFile(path, "ab");
  if (!file_) return false;
  // Unbuffered: a failed write leaves nothing behind in the stream for fclose to try again.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  // A non-regular file gives -1, which turns off the size tracking and the cut-back in Write.
  size_ = OpenFileSize(file_);
  return true;
}

bool AppendFile::Write(const std::string& bytes) {
  if (!file_) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
      std::fflush(file_) == 0) {
    if (size_ >= 0) size_ += static_cast<long long>(bytes.size());
    return true;
  }
  // A failed write is cut back to the last whole size. With size_ at 1000, if 30 of 50 bytes reach
  // the file, it stands at 1030 and is truncated to 1000.
  if (size_ >= 0 && OpenFileSize(file_) > size_) static_cast<void>(TruncateOpenFile(file_, size_));
  return false;
}

bool AppendFile::WriteLine(const std::string& utf8_line) {
  return Write(Utf8ToCp1251(utf8_line) + "\r\n");
}

bool AppendFile::WriteLines(const std::deque<std::string>& utf8_lines) {
  std::string bytes;
  for (const std::string& line : utf8_lines) {
    bytes += Utf8ToCp1251(line);
    bytes += "\r\n";
  }
  return Write(bytes);
}

void AppendFile::Close() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  size_ = -1;
}

}  // namespace rod::platform

#include "review/line_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "base/number_text.h"
#include "platform/cp1251.h"
#include "platform/file_open.h"

namespace rod::review {

namespace {
constexpr std::size_t kChunk = 1 << 18;
}  // namespace

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Open(const std::string& path) {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  begin_ = end_ = consumed_ = 0;
  eof_ = failed_ = false;
  error_ = 0;
  file_ = platform::OpenFile(path, "rb");  // UTF-8 names on every system
  if (!file_) {
    error_ = errno;
    // Windows refuses to open a folder at all ("access denied"); POSIX opens it and fails
    // to read it (EISDIR). The operator is told the same on both.
    std::error_code ignored;
    if (error_ == EACCES && std::filesystem::is_directory(platform::PathFromUtf8(path), ignored))
      error_ = EISDIR;
    return false;
  }
  buffer_.resize(kChunk);
  return true;
}

// Moves the unread tail to the front and reads more after it; the buffer grows only for a
// line longer than a chunk.
bool LineReader::Fill() {
  if (eof_ || !file_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  end_ += n;
  if (n == 0) {
    eof_ = true;
    failed_ = std::ferror(file_) != 0;
    if (failed_) error_ = errno;
    return false;
  }
  return true;
}

std::optional<std::string_view> LineReader::Next() {
  if (!file_ || failed_) return std::nullopt;
  std::size_t searched = begin_;
  for (;;) {
    const void* nl = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (nl) {
      const std::size_t at =
          static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data());
      std::size_t stop = at;
      if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
      std::string_view line(buffer_.data() + begin_, stop - begin_);
      consumed_ += at + 1 - begin_;
      begin_ = at + 1;
      return line;
    }
    const std::size_t scanned = end_ - begin_;
    if (!Fill()) break;
    searched = begin_ + scanned;
  }
  if (failed_ || begin_ == end_) return std::nullopt;
  // A last line without an end.
  std::size_t stop = end_;
  if (buffer_[stop - 1] == '\r') --stop;
  std::string_view line(buffer_.data() + begin_, stop - begin_);
  consumed_ += end_ - begin_;
  begin_ = end_;
  return line;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path, int* error) {
  LineReader reader;
  std::vector<std::string> lines;
  if (reader.Open(path)) {
    while (auto line = reader.Next())
      lines.push_back(platform::Cp1251ToUtf8(*line));
    if (!reader.Failed()) return lines;
  }
  if (error) *error = reader.Error();
  return std::nullopt;
}

std::string ReadFailureText(const std::string& path, int error) {
  std::string reason;
  switch (error) {
    case ENOENT:
      reason = "Не удается найти указанный файл.";
      break;
    case EACCES:
    case EPERM:
      reason = "Отказано в доступе.";
      break;
    case EISDIR:
      reason = "Указанный путь ведёт к папке, а не к файлу.";
      break;
    default:
      reason = "Ошибка чтения файла (код " + IntText(error) + ").";
      break;
  }
  return "Не удается открыть файл \"" + path + "\". " + reason;
}

}  // namespace rod::review

/*
 * Writes an export to a sibling file named path plus ".part", gathering bytes in memory and
 * writing them out in chunks of about a megabyte. Commit closes that file and renames it over the
 * final path. Any failure, or destruction without Commit, deletes the temporary file. ok_ stays
 * false after the first failed write, so every later call reports failure.
 */
#include "data_export/output_file.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/file_open.h"

namespace rod::data_export {

namespace {
constexpr std::size_t kFlushAt = 1 << 20;
}

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Discard() {
  if (file_) {
    std::fclose(std::exchange(file_, nullptr));
    RemoveTemporary();
  }
}

void OutputFile::RemoveTemporary() {
  std::error_code ignored;
  std::filesystem::remove(platform::PathFromUtf8(temporary_), ignored);
}

bool OutputFile::Open(const std::string& path) {
  // An uncommitted earlier file is dropped before the object is reused for a new path.
  Discard();
  path_ = path;
  temporary_ = path + ".part";
  buffer_.clear();
  buffer_.reserve(kFlushAt + 4096);
  file_ = platform::OpenFile(temporary_, "wb");  // UTF-8 names on every system
  ok_ = file_ != nullptr;
  return ok_;
}

bool OutputFile::Write(std::string_view bytes) {
  if (!file_ || !ok_) return false;
  buffer_ += bytes;
  if (buffer_.size() >= kFlushAt) {
    ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
  }
  return ok_;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  if (ok_ && !buffer_.empty())
    ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
  buffer_.clear();
  // A failed close also fails the commit, even when every write succeeded.
  ok_ = (std::fclose(std::exchange(file_, nullptr)) == 0) && ok_;
  if (ok_) ok_ = platform::RenameOver(temporary_, path_);  // replaces an earlier export
  if (!ok_) RemoveTemporary();
  return ok_;
}

}  // namespace rod::data_export

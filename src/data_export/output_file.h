#pragma once
// An exported file written under a temporary name and put in place only when complete, so a
// failed export never leaves a file that looks whole.

#include <cstdio>
#include <string>
#include <string_view>

namespace rod::data_export {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an uncommitted file is removed

  bool Open(const std::string& path);
  // Buffered; false once a write has failed.
  bool Write(std::string_view bytes);
  // Flushes, closes and renames into place.
  bool Commit();
  const std::string& Path() const { return path_; }

 private:
  void Discard();
  void RemoveTemporary();
  std::FILE* file_ = nullptr;
  std::string path_, temporary_;
  std::string buffer_;
  bool ok_ = true;
};

}  // namespace rod::data_export

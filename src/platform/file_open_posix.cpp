/*
 * POSIX versions of the file calls: names go to the system as the bytes given, and the
 * descriptor-level calls reach the stream's descriptor through fileno.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_open.h"

namespace rod::platform {

std::FILE* OpenFile(const std::string& utf8_path, const char* mode) {
  return std::fopen(utf8_path.c_str(), mode);
}

bool SyncFile(std::FILE* file) {
  return ::fsync(::fileno(file)) == 0;
}

// Also -1 for pipes, terminals and other non-regular files, or when fstat fails.
long long OpenFileSize(std::FILE* file) {
  struct stat st {};
  return ::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode)
             ? static_cast<long long>(st.st_size)
             : -1;
}

bool TruncateOpenFile(std::FILE* file, long long size) {
  return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;  // atomic on POSIX
}

}  // namespace rod::platform

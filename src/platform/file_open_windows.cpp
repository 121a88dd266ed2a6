#include <windows.h>
// After windows.h:
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/file_open.h"

namespace rod::platform {

std::FILE* OpenFile(const std::string& utf8_path, const char* mode) {
  const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(PathFromUtf8(utf8_path).c_str(), wide_mode.c_str());
}

bool SyncFile(std::FILE* file) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

long long OpenFileSize(std::FILE* file) {
  struct _stat64 st {};
  return _fstat64(_fileno(file), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG
             ? static_cast<long long>(st.st_size)
             : -1;
}

bool TruncateOpenFile(std::FILE* file, long long size) {
  return _chsize_s(_fileno(file), size) == 0;
}

bool RenameOver(const std::string& from, const std::string& to) {
  // The C library's rename refuses an existing target here; MoveFileExW replaces it in one
  // step on the same volume, and WRITE_THROUGH returns only when the rename is on the disk.
  return MoveFileExW(PathFromUtf8(from).c_str(), PathFromUtf8(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace rod::platform

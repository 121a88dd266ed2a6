#pragma once
// Files by UTF-8 names on every system. Windows opens them through its wide-character API,
// so names in Cyrillic (operators name files after the object under test) work whatever the
// system's 8-bit code page is.

#include <cstdio>
#include <filesystem>
#include <string>

namespace rod::platform {

// std::fopen with a UTF-8 name.
std::FILE* OpenFile(const std::string& utf8_path, const char* mode);

// Forces what was written to the file (and flushed from the C library) onto the disk.
bool SyncFile(std::FILE* file);

// The size of an open regular file in bytes (64-bit on every system), -1 for anything else.
long long OpenFileSize(std::FILE* file);

// Cuts an open file back to `size` bytes.
bool TruncateOpenFile(std::FILE* file, long long size);

// Renames `from` over `to` in one step, replacing `to` if it exists; when it fails, `to`
// stays as it was.
bool RenameOver(const std::string& from, const std::string& to);

// The path a UTF-8 name stands for, and back; std::filesystem::path(std::string) would read
// the name in the system's 8-bit code page on Windows.
std::filesystem::path PathFromUtf8(const std::string& utf8_path);
std::string Utf8FromPath(const std::filesystem::path& path);

// The file `name` in the folder `directory`, with the system's separator (the paths shown to
// the operator look as the system writes them).
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace rod::platform

#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/config_dir.h"
#include "platform/echo_off.h"
#include "platform/file_open.h"

namespace rod::platform {

namespace {

std::string LastError(const std::string& what) {
  return what + ": " + std::system_category().message(static_cast<int>(GetLastError()));
}

}  // namespace

std::string ConfigDir() {
  // The wide-character environment: a folder named in Cyrillic survives any code page.
  const wchar_t* dir = _wgetenv(L"ROD_CONFIG_DIR");
  if (dir && *dir) return Utf8FromPath(std::filesystem::path(dir));
  // The common application data folder (C:\ProgramData): the same for every user.
  PWSTR common = nullptr;
  std::string folder = "C:\\ProgramData\\rod";  // its default place, should the query fail
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &common)))
    folder = Utf8FromPath(std::filesystem::path(common) / L"rod");
  CoTaskMemFree(common);
  return folder;
}

std::string WritePrivateFile(const std::string& path, const std::string& content) {
  namespace fs = std::filesystem;
  const fs::path target = PathFromUtf8(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return Utf8FromPath(target.parent_path()) + ": " + ec.message();

  // A new file of our own, never one left there by someone else: it takes the folder's
  // inherited permissions and this user as its owner, and the rename keeps them.
  const std::string temp = path + ".new";
  const fs::path wideTemp = PathFromUtf8(temp);
  DeleteFileW(wideTemp.c_str());
  const HANDLE file = CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError(temp);
  DWORD written = 0;
  bool ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) != 0 &&
      written == content.size() && FlushFileBuffers(file) != 0;
  std::string error = ok ? "" : LastError(temp);
  CloseHandle(file);
  if (error.empty() && !RenameOver(temp, path)) error = LastError(path);
  if (!error.empty()) DeleteFileW(wideTemp.c_str());
  return error;
}

std::string WriteGroupReadableFile(const std::string& path, const std::string& content,
                                   const std::string& /*readerGroup*/) {
  // Who may read is the folder's inherited permissions' business here.
  return WritePrivateFile(path, content);
}

struct EchoOff::Saved {
  DWORD mode = 0;
};

EchoOff::EchoOff() {
  DWORD mode = 0;
  // False for a pipe or a file.
  if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) return;
  saved_ = std::make_unique<Saved>(Saved{mode});
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
}

EchoOff::~EchoOff() {
  if (saved_) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved_->mode);
}

}  // namespace rod::platform

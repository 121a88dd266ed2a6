#include <windows.h>
// After windows.h:
#include <stdlib.h>

#include <filesystem>

#include "platform/file_open.h"
#include "platform/secret_env.h"

namespace rod::platform {

std::optional<std::string> TakeSecretFromEnvironment(const std::string& name) {
  const std::wstring wideName = PathFromUtf8(name).wstring();
  wchar_t* value = _wgetenv(wideName.c_str());
  if (!value) return std::nullopt;
  std::string secret = Utf8FromPath(std::filesystem::path(value));
  // The C library's copy of the environment, then the system's block (which the C library's
  // removal also updates; done again in case it did not).
  for (volatile wchar_t* p = value; *p; ++p)
    *p = L'\0';
  _wputenv_s(wideName.c_str(), L"");
  SetEnvironmentVariableW(wideName.c_str(), nullptr);
  return secret;
}

}  // namespace rod::platform

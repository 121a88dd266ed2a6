/*
 * Starts a program with CreateProcessW and waits for it with no time limit. Each word is converted
 * from UTF-8 to UTF-16 and quoted into one command line by AppendQuoted. EnvironmentBlock copies
 * this process's environment with `extra` merged in. Both buffers must stay alive until
 * CreateProcessW returns, which may write into the command line. The result is whatever exit code
 * GetExitCodeProcess reports.
 */
#include <windows.h>

#include <cwctype>

#include "platform/child_process.h"

namespace rod::platform {

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures the UTF-16 length, and the second fills a string of exactly that
  // size.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// One argument quoted so that the C runtime's command-line parser gives it back unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // An argument with no whitespace or quote is passed bare. An empty one still gets quotes,
  // because without them it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Names are compared without regard to case, since the Windows environment treats Path and PATH
// alike. `entry` must have '=' right after the name.
bool SameName(const std::wstring& entry, const std::wstring& name) {
  if (entry.size() <= name.size() || entry[name.size()] != L'=') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::towupper(entry[i]) != std::towupper(name[i])) return false;
  return true;
}

// This process's environment block with `extra` added or replacing, for CreateProcessW.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::pair<std::wstring, std::wstring>> wide;
  for (const auto& [name, value] : extra)
    wide.emplace_back(Wide(name), Wide(value));
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* p = strings; *p; p += std::wcslen(p) + 1) {
      const std::wstring entry(p);
      bool replaced = false;
      for (const auto& w : wide)
        replaced = replaced || SameName(entry, w.first);
      if (!replaced) block += entry + L'\0';
    }
    FreeEnvironmentStringsW(strings);
  }
  for (const auto& [name, value] : wide)
    block += name + L'=' + value + L'\0';
  // The block ends with one more zero after the last entry's own terminator.
  block += L'\0';
  return block;
}

}  // namespace

std::optional<int> RunChildAndWait(const std::vector<std::string>& words,
                                   const std::vector<std::pair<std::string, std::string>>& extra,
                                   std::string& error) {
  if (words.empty()) {
    error = "no program to run";
    return std::nullopt;
  }
  std::wstring line;
  for (const std::string& w : words) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, Wide(w));
  }
  std::wstring environment = EnvironmentBlock(extra);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // No handles inherited: the command gets this process's console, if any, and nothing else.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), nullptr, &startup, &process)) {
    error = "cannot run " + words[0] + ": Windows error " + std::to_string(GetLastError());
    return std::nullopt;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  // Exit codes above INT_MAX, such as crash status codes, come out negative after the cast.
  return static_cast<int>(code);
}

}  // namespace rod::platform

/*
 * Windows versions of the console calls, built on the wide-character command line and the console
 * API.
 */
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace rod::platform {

namespace {

std::string ToUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // A size of 1 is only the terminating zero, so an empty or unconvertible text gives an empty
  // string.
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // When the wide command line cannot be split, the code-page arguments from argv are used as they
  // are.
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i)
    args.push_back(ToUtf8(wide[i]));
  LocalFree(wide);
  return args;
}

void UseUtf8Output() {
  SetConsoleOutputCP(CP_UTF8);
  // Output already buffered in text mode is flushed before the streams switch to binary.
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void UseCallersConsole() {
  const auto given = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
  };
  const bool out = given(STD_OUTPUT_HANDLE), err = given(STD_ERROR_HANDLE);
  // Nothing changes when both handles were given or there is no parent console to attach to.
  // Otherwise only the missing streams are reopened on that console.
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

bool StdoutIsTerminal() {
  return _isatty(_fileno(stdout)) != 0;
}

void KillThisProcess() {
  TerminateProcess(GetCurrentProcess(), 137);
  _exit(137);  // not reached
}

}  // namespace rod::platform

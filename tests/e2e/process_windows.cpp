// The child processes of the end-to-end tests on Windows: rod-sim (SimProcess) and the
// programs under test (RunProcess), with CreateProcessW and pipes. process_posix.cpp is the
// POSIX side; sim_process.cpp what the two share.

#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h:
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/file_open.h"
#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {

namespace {

// Converts UTF-8 text to the native wide form of a filesystem path.
std::wstring Wide(const std::string& utf8) {
  return platform::PathFromUtf8(utf8).native();
}

// One argument quoted so that the child's CommandLineToArgvW gives it back unchanged.
std::wstring Quoted(const std::wstring& arg) {
  // An argument with no space, tab, newline, vertical tab or quote is passed as it stands. An
  // empty argument still gets quotes, so the child sees "" instead of losing the argument.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring q = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    // Backslashes are only counted at first. Their number is decided by what comes after them.
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each backslash is doubled and one more escapes the quote. For example, a\"b
    // becomes "a\\\"b". Before any other character, the backslashes are copied unchanged.
    q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    q.push_back(c);
  }
  q.append(backslashes * 2, L'\\');
  q.push_back(L'"');
  return q;
}

std::wstring CommandLine(const std::string& executable, const std::vector<std::string>& args) {
  // The executable is quoted the same way, so the child reads it back as its first argument.
  std::wstring line = Quoted(Wide(executable));
  for (const std::string& a : args)
    line += L" " + Quoted(Wide(a));
  return line;
}

// Starts the program with standard input from NUL and standard output and error to `out`.
HANDLE Spawn(const std::string& executable, const std::vector<std::string>& args,
             const std::filesystem::path& directory, HANDLE out) {
  // NUL is opened as an inheritable handle, so the child gets a valid standard input and never
  // waits on the parent's console.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  std::wstring line = CommandLine(executable, args);
  const std::wstring dir = directory.native();
  // Handle inheritance is on, so nul and `out` reach the child. Without a window and with the
  // given handles, the child writes only into `out`.
  const BOOL ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, dir.empty() ? nullptr : dir.c_str(), &si, &pi);
  // The child has its own copy of NUL, so the parent closes its handle right away.
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!ok) return nullptr;
  // Only the process handle is kept. The caller must close it.
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

bool Ended(HANDLE process) {
  // A zero timeout turns the wait into a check that does not block.
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// What waits in the pipe, without blocking; false when the pipe is closed.
bool ReadWaiting(HANDLE pipe, std::string& out) {
  for (;;) {
    DWORD available = 0;
    // PeekNamedPipe fails once the write end is closed and the pipe is empty. That failure is how
    // this function reports that the pipe is closed.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    char buffer[4096];
    DWORD n = 0;
    // The read asks for no more than is available, so ReadFile returns without blocking.
    if (!ReadFile(pipe, buffer, sizeof buffer < available ? sizeof buffer : available, &n,
                  nullptr) ||
        n == 0)
      return false;
    out.append(buffer, n);
  }
}

// NtSuspendProcess and NtResumeProcess: the whole process at once, as SIGSTOP and SIGCONT.
void CallNt(const char* name, HANDLE process) {
  using Function = LONG(NTAPI*)(HANDLE);
  // The function is looked up in ntdll at run time. If the name is missing, the call does nothing.
  const FARPROC address = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name);
  // The address is cast through a plain function pointer type before it is called with the process
  // handle.
  if (address) reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address))(process);
}

// Scoped Winsock start and cleanup. The socket calls in FreeLoopbackPort work only between
// WSAStartup and WSACleanup.
class Winsock {
 public:
  Winsock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~Winsock() { WSACleanup(); }
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
};

}  // namespace

// The port is chosen by binding to port 0, as on POSIX. The Winsock object cleans up when the
// function returns, on every path.
std::uint16_t FreeLoopbackPort() {
  const Winsock winsock;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof a;
  std::uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  ::closesocket(s);
  return port;
}

bool SimProcess::StartOn(const std::string& executable, const std::vector<std::string>& args,
                         std::uint16_t port) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  // Both pipe handles are created inheritable, with a 64 KiB buffer.
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16)) return false;
  // The read end is made non-inheritable, so the child holds only the write end. The pipe can then
  // report closed once the child's handle goes away.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::vector<std::string> all = launcher;
  all.insert(all.end(), {executable, "--bind", "127.0.0.1", "--port", std::to_string(port)});
  all.insert(all.end(), args.begin(), args.end());
  // all[0] is the launcher when there is one, otherwise the simulator. Passing an empty directory
  // keeps the current one.
  HANDLE process = Spawn(all[0], {all.begin() + 1, all.end()}, {}, writeEnd);
  // The parent's write end is closed at once, so the pipe can report closed when the child exits.
  CloseHandle(writeEnd);
  if (!process) {
    CloseHandle(readEnd);
    return false;
  }
  process_ = process;
  stderrPipe_ = readEnd;
  port_ = port;

  // Wait for "listening on" (or the end of its output when it cannot listen).
  std::string said;
  // ReadWaiting never blocks, so this loop sleeps 10 ms between reads instead of waiting on the
  // pipe.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // The pipe is read before the exit check. Output written just before the child ended is
    // therefore still searched.
    const bool open = ReadWaiting(readEnd, said);
    if (said.find("listening on") != std::string::npos) {
      output_ = said;
      return true;
    }
    // Waiting stops when the pipe closes or the process ends, even before the deadline.
    if (!open || Ended(process)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Whatever the child printed is kept in output_ for diagnosis, even when the start fails.
  output_ = said;
  Stop();
  return false;
}

void SimProcess::DrainOutput() {
  // Appends whatever is in the pipe now and returns without waiting.
  if (stderrPipe_) ReadWaiting(stderrPipe_, output_);
}

void SimProcess::Pause() {
  if (process_) CallNt("NtSuspendProcess", process_);
}

void SimProcess::Resume() {
  if (process_) CallNt("NtResumeProcess", process_);
}

void SimProcess::Stop() {
  // Windows has no polite stop for a console process without a console; rod-sim flushes its
  // truth file at every tick, so nothing it wrote is lost.
  if (process_) {
    // Exit code 1. The wait is capped at 10 s before the handle is closed.
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
    process_ = nullptr;
  }
  if (stderrPipe_) {
    // The rest of the output is collected before the pipe is closed.
    ReadWaiting(stderrPipe_, output_);
    CloseHandle(stderrPipe_);
    stderrPipe_ = nullptr;
  }
}

int RunProcess(const std::string& executable, const std::vector<std::string>& args,
               const std::filesystem::path& directory, const std::filesystem::path& log,
               int limitSeconds, const std::function<void()>& meanwhile) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // The log is created or truncated and made inheritable, so the child's output and error both go
  // into it.
  HANDLE out = CreateFileW(log.native().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return -1;
  HANDLE process = Spawn(executable, args, directory, out);
  // The child holds its own copy of the log handle, so the parent's copy can be closed right away.
  CloseHandle(out);
  if (!process) return -1;
  // The process is checked every 20 ms, with `meanwhile` run in between. At the deadline the
  // process is terminated and `code` stays -1.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int code = -1;
  for (;;) {
    if (Ended(process)) {
      DWORD exit = 0;
      // If the exit code cannot be read, `code` stays -1.
      if (GetExitCodeProcess(process, &exit)) code = static_cast<int>(exit);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, INFINITE);
      break;
    }
    if (meanwhile) meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  CloseHandle(process);
  return code;
}

}  // namespace rod::testing

// The child processes of the end-to-end tests on POSIX: rod-sim (SimProcess) and the programs
// under test (RunProcess), with posix_spawn, fork and pipes. process_windows.cpp is the
// Windows side; sim_process.cpp what the two share.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "run_support.h"
#include "sim_process.h"

// Starts and controls the child processes of the end-to-end tests on POSIX. FreeLoopbackPort asks
// the kernel for a free loopback port. SimProcess::StartOn spawns the simulator with its standard
// error fed into a pipe, then waits until the simulator reports that it is listening. After that
// the pipe is non-blocking, so DrainOutput can collect later output between ticks without
// stalling, and Pause, Resume and Stop act on the saved pid. RunProcess forks and execs a program
// with its output going to a log file, then polls until the program exits or its time limit runs
// out.
extern char** environ;

namespace rod::testing {

// Binding to port 0 lets the kernel pick the port, and getsockname reads back which one it chose.
// Any failure gives 0.
std::uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t length = sizeof a;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

bool SimProcess::StartOn(const std::string& executable, const std::vector<std::string>& args,
                         std::uint16_t port) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  std::vector<std::string> argv = launcher;
  // The launcher words, if there are any, come first, so argv[0] is either the launcher or the
  // executable itself.
  argv.insert(argv.end(), {executable, "--bind", "127.0.0.1", "--port", std::to_string(port)});
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // The char pointers point into the strings held by argv, so argv must outlive the spawn call.
  for (std::string& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard error becomes the pipe's write end and the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
  // Once the file actions are freed, the parent closes its own write end. The read below can then
  // see end of file as soon as the child closes its copy.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  pid_ = pid;
  stderrFd_ = pipeFds[0];
  port_ = port;

  // Wait for "listening on" (or the end of its output when it cannot listen).
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{stderrFd_, POLLIN, 0};
    // A poll that times out or fails only loops back to check the deadline again. The total wait
    // is at most 10 s.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(stderrFd_, buffer, sizeof buffer);
    // A return of zero means end of file, which happens when the child exits without listening. A
    // negative return is an error. In both cases Stop runs and the start fails.
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
    // The search covers all the text read so far, so the phrase is still found when it is split
    // across two reads.
    if (said.find("listening on") != std::string::npos) {
      output_ = said;
      // Keep its later output from filling the pipe and blocking it.
      ::fcntl(stderrFd_, F_SETFL, ::fcntl(stderrFd_, F_GETFL) | O_NONBLOCK);
      return true;
    }
  }
  Stop();
  return false;
}

void SimProcess::DrainOutput() {
  char buffer[4096];
  // The loop stops at end of file, or when a read would block and returns -1. Reads only stop that
  // way because StartOn made the descriptor non-blocking.
  for (ssize_t n; stderrFd_ >= 0 && (n = ::read(stderrFd_, buffer, sizeof buffer)) > 0;)
    output_.append(buffer, static_cast<std::size_t>(n));
}

void SimProcess::Pause() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void SimProcess::Resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

// The process gets SIGCONT before SIGTERM, so a paused child can still act on the SIGTERM. If it
// has not exited after 100 checks 20 ms apart (about 2 s), SIGKILL follows. Because pid_ and the
// descriptor are reset, a second call does nothing.
void SimProcess::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  if (stderrFd_ >= 0) {
    ::close(stderrFd_);
    stderrFd_ = -1;
  }
}

int RunProcess(const std::string& executable, const std::vector<std::string>& args,
               const std::filesystem::path& directory, const std::filesystem::path& log,
               int limitSeconds, const std::function<void()>& meanwhile) {
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);
  // These strings are built before fork, so the child only needs to read memory that already
  // exists.
  const std::string dir = directory.string();
  const std::string logPath = log.string();

  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child exits with 127 when it cannot open the log or change into the directory, and again
    // when execv returns. execv does not search PATH, so the executable must be given as a path.
    if (fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int status = 0;
  // The child is checked every 20 ms, and `meanwhile` runs between checks. Once the limit has
  // passed, SIGKILL is sent and the result is -1.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    if (meanwhile) meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal also gives -1, the same as a fork failure or a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rod::testing

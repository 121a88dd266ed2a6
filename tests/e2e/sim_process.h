#pragma once
// rod-sim as a child process on a free loopback port, for end-to-end tests. The process is
// stopped (SIGTERM, then SIGKILL; on Windows TerminateProcess) and reaped when the object goes.
// sim_process.cpp is what both systems share, process_posix.cpp and process_windows.cpp each
// system's own side; all three are in rod_test_support.

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace rod::testing {

class SimProcess {
 public:
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess();

  // Starts rod-sim with `args` (besides --bind and --port) and waits until it listens.
  // False when it could not be started.
  bool Start(const std::string& executable, const std::vector<std::string>& args);
  std::uint16_t Port() const { return port_; }

  // Put before the executable on the command line (for example Wine, for a Windows rod-sim).
  std::vector<std::string> launcher;

  void Pause();   // SIGSTOP: the process freezes, its connections stay open
  void Resume();  // SIGCONT
  void Stop();
  // Reads what it wrote to stderr since, so its pipe never fills.
  void DrainOutput();
  // Everything read from its stderr so far.
  const std::string& Output() const { return output_; }

 private:
  bool StartOn(const std::string& executable, const std::vector<std::string>& args,
               std::uint16_t port);
#ifdef _WIN32
  void* process_ = nullptr;     // HANDLE
  void* stderrPipe_ = nullptr;  // HANDLE, the reading end
#else
  pid_t pid_ = -1;
  int stderrFd_ = -1;
#endif
  std::uint16_t port_ = 0;
  std::string output_;
};

// A loopback port that nothing listens on right now.
std::uint16_t FreeLoopbackPort();

}  // namespace rod::testing

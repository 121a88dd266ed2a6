/*
 * Starts a program with posix_spawnp and blocks in waitpid until it ends. RunChildAndWait builds
 * argv and an environment array whose pointers point into `words`, `added` and environ, so all of
 * them must stay alive until the spawn call returns. SpawnSetup owns the file actions and
 * attributes and releases them on every return path. The child gets /dev/null as descriptor 0,
 * every descriptor from 3 up closed, and default signal handling with an empty mask.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/child_process.h"

extern char** environ;

namespace rod::platform {

namespace {

// The file actions and attributes of one spawn, released whatever happens.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// True when `entry`, a NAME=VALUE string, starts with one of the extra names followed directly by
// '='. The match is case-sensitive, so "PATH" does not replace "Path".
bool Overridden(const char* entry, const std::vector<std::pair<std::string, std::string>>& extra) {
  for (const auto& [name, value] : extra)
    if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=')
      return true;
  return false;
}

}  // namespace

std::optional<int> RunChildAndWait(const std::vector<std::string>& words,
                                   const std::vector<std::pair<std::string, std::string>>& extra,
                                   std::string& error) {
  if (words.empty()) {
    error = "no program to run";
    return std::nullopt;
  }
  std::vector<char*> argv;
  for (const std::string& w : words)
    argv.push_back(const_cast<char*>(w.c_str()));
  // Both argv and envp end with a null pointer, as posix_spawnp requires.
  argv.push_back(nullptr);

  std::vector<std::string> added;
  for (const auto& [name, value] : extra)
    added.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Entries that `extra` names are skipped, so each such variable appears once, with its value
  // from `extra`.
  for (char** e = environ; e && *e; ++e)
    if (!Overridden(*e, extra)) envp.push_back(*e);
  for (std::string& a : added)
    envp.push_back(a.data());
  envp.push_back(nullptr);

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  // The instrument's socket, the results files, a listening server: a command that outlives
  // us must not keep any of them open.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  // The signal handlers and mask of this thread are ours, not the command's.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int rc =
      posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
  if (rc != 0) {
    error = "cannot run " + words[0] + ": " + std::strerror(rc);
    return std::nullopt;
  }
  int status = 0;
  // A signal that arrives during the wait makes waitpid fail with EINTR, and the wait is then
  // retried. Any other error is reported.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("waiting for ") + words[0] + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  // Example: a child killed by SIGKILL (signal 9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace rod::platform

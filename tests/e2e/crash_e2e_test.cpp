// A test that survives crashes of the application: rod-run test runs a whole test on rod-sim
// in one directory; in another, the same test is killed (SIGKILL) at random moments, or kills
// itself right after a RAW row, a step row or a cycle row, and is continued each time by
// rod-run resume. The results files of the two must be the same, byte for byte, apart from
// the start time line of the CycleFile. ROD_CRASH_KILLS sets the number of kills (3 by
// default; scripts/crash-test runs many), ROD_CRASH_SEED the random moments.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;

// A Li-ion cell of 100 mAh cycled at 2C with ESR pulses, rests between the steps.
const std::vector<ProgramStep> kProgram = {
    {1, 8, {"1", 1}, {}, {}},                        // Релаксация 1 мин
    {2, 1, {"0.2", 0}, {"4.2", 0}, {"2", 2}, 4, 0},  // Заряд CC to 4.2 V, ESR 10 s / 0.1 s
    {3, 8, {"2", 1}, {}, {}},                        // Релаксация 2 мин
    {4, 4, {"0.2", 0}, {"3", 0}, {"2", 2}, 4, 0},    // Разряд CC to 3 V, ESR 10 s / 0.1 s
    {5, 8, {"2", 1}, {}, {}},                        // Релаксация 2 мин
};
const std::vector<std::string> kSimArgs = {"--object", "liion",   "--capacity-mah",
                                           "100",      "--speed", "2000"};

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// rod-run in `dir`, its output appended to the log there; the process id.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> argv{ROD_RUN_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv)
    cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const std::string log = (dir / "rod-run.log").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  return pid;
}

enum class End { kExited0, kExitedOther, kKilled, kRunning };

// Waits for the process until `limit`; with `kill` set it is killed then if still running.
End Await(pid_t pid, std::chrono::milliseconds limit, bool kill, SimProcess& sim) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      if (!kill) return End::kRunning;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return End::kKilled;
    }
    sim.DrainOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFSIGNALED(status)) return End::kKilled;
  return WEXITSTATUS(status) == 0 ? End::kExited0 : End::kExitedOther;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& entry : files)
    names.push_back(entry.first);
  return names;
}

// Empty when the texts are the same, else the first line where they part.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  if (got == expected) return "";
  std::size_t at = 0, line = 1;
  while (at < got.size() && at < expected.size() && got[at] == expected[at])
    if (got[at++] == '\n') ++line;
  const auto lineOf = [&](const std::string& s) {
    const std::size_t begin = s.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = begin == std::string::npos || at == 0 ? 0 : begin + 1;
    return s.substr(from, s.find('\n', from) - from);
  };
  return "line " + std::to_string(line) + ": got \"" + lineOf(got) + "\", expected \"" +
         lineOf(expected) + "\" (" + std::to_string(got.size()) + " and " +
         std::to_string(expected.size()) + " bytes)";
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("rod-crash-e2e-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "whole");
    fs::create_directories(root / "crashed");
    ASSERT_TRUE(SaveProgram(root / "program.prg", kProgram, "3").has_value());
  }
  void TearDown() override {
    if (HasFailure() || std::getenv("ROD_E2E_KEEP")) {
      std::printf("files kept in %s\n", root.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  }

  std::vector<std::string> TestArgs(std::uint16_t port) const {
    return {"test",
            "127.0.0.1:" + std::to_string(port),
            "--program",
            (root / "program.prg").string(),
            "--results",
            "cell.txt",
            "--object",
            "Элемент №1",
            "--cycle-file",
            "--save-every",
            "1",
            "--raw-period",
            "5",
            "--quiet",
            "--timeout",
            "60"};
  }

  // The results files of a directory, the CycleFile without its start time line.
  std::map<std::string, std::string> Results(const fs::path& dir) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "rod-run.log" || name == "Settings.bin" || name == "RunState.txt") continue;
      std::string bytes = ReadBytes(entry.path());
      const std::string start =
          "\xCD\xE0\xF7\xE0\xEB\xEE \xF2\xE5\xF1\xF2\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF: ";
      if (const auto at = bytes.find(start); at != std::string::npos)
        bytes.erase(at, bytes.find("\r\n", at) - at);
      files[name] = bytes;
    }
    return files;
  }

  fs::path root;
};

TEST_F(CrashTest, KilledAndResumedTheTestLeavesTheFilesOfAnUninterruptedOne) {
  const int kills = EnvNumber("ROD_CRASH_KILLS", 3);
  std::mt19937 random(static_cast<unsigned>(EnvNumber("ROD_CRASH_SEED", 5)));

  {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(ROD_SIM_PATH, kSimArgs));
    const pid_t pid = Spawn(TestArgs(sim.Port()), root / "whole");
    ASSERT_EQ(Await(pid, std::chrono::seconds(120), true, sim), End::kExited0)
        << ReadBytes(root / "whole" / "rod-run.log");
  }
  const auto expected = Results(root / "whole");
  ASSERT_GE(expected.size(), 5u);  // the CycleFile and the RawFiles of cycles 0 to 4

  SimProcess sim;
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, kSimArgs));
  const fs::path dir = root / "crashed";
  // The moments: a random time, or right after the Nth RAW row, step row or cycle row.
  auto moment = [&](int k, std::vector<std::string>& args) {
    std::uniform_int_distribution<int> pick(1, 600);
    if (k == 0) {
      // The first kill falls in the first cycle (about 100 rows): the RawFile has just been
      // named after its cycle, and no cycle has closed yet.
      args.insert(args.end(), {"--kill-at", "row:" + std::to_string(1 + pick(random) % 60)});
      return std::chrono::milliseconds(300 + pick(random) * 5);
    }
    switch (k % 4) {
      case 1:
        args.insert(args.end(), {"--kill-at", "row:" + std::to_string(pick(random))});
        break;
      case 2:
        args.insert(args.end(), {"--kill-at", "step:" + std::to_string(1 + pick(random) % 4)});
        break;
      case 3:
        args.insert(args.end(), {"--kill-at", "cycle:1"});
        break;
      default:
        break;
    }
    return std::chrono::milliseconds(300 + pick(random) * 5);
  };

  int killed = 0;
  bool ended = false;
  for (int k = 0; k <= kills && !ended; ++k) {
    std::vector<std::string> args =
        k == 0 ? TestArgs(sim.Port())
               : std::vector<std::string>{"resume",  "--port",    std::to_string(sim.Port()),
                                          "--quiet", "--timeout", "60"};
    const bool last = k == kills;
    const auto after = last ? std::chrono::milliseconds(120000) : moment(k, args);
    const pid_t pid = Spawn(args, dir);
    End end = End::kRunning;
    if (k == 0) {
      // The first kill comes once the test runs: its first RawFile has rows. A kill at one of
      // the first rows can come before the file is seen; the end is kept, as the process is
      // reaped by then.
      while (!fs::exists(dir / "cell-00000000.txt") &&
             (end = Await(pid, std::chrono::milliseconds(20), false, sim)) == End::kRunning) {
      }
    }
    if (end == End::kRunning) end = Await(pid, after, true, sim);
    if (end == End::kKilled) ++killed;
    ended = end == End::kExited0;
    ASSERT_NE(end, End::kExitedOther) << ReadBytes(dir / "rod-run.log");
  }
  // The test may have ended before the last moments came; the rest is followed to its end.
  if (!ended) {
    const pid_t pid =
        Spawn({"resume", "--port", std::to_string(sim.Port()), "--quiet", "--timeout", "60"}, dir);
    ASSERT_EQ(Await(pid, std::chrono::seconds(120), true, sim), End::kExited0)
        << ReadBytes(dir / "rod-run.log");
  }
  EXPECT_GE(killed, 1);
  std::printf("killed %d times\n", killed);
  const auto got = Results(dir);
  ASSERT_EQ(Names(got), Names(expected));
  for (const auto& [name, bytes] : expected)
    EXPECT_EQ(FirstDifference(got.at(name), bytes), "") << name;
}

}  // namespace
}  // namespace rod::testing

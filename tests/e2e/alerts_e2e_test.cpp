// The --on-event command of rod-run test against rod-sim: the instrument killed and started
// again, a results file that fails and mends, the end of the test. The command is a small
// script that appends its variables to a file, one event a line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "run_support.h"
#include "sim_process.h"

namespace rod::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two short steps and one cycle: discharge, rest, charge.
const std::vector<ProgramStep> kShortProgram = {
    {0, 4, {"0.2", 0}, {"3.4", 0}, {"1", 2}},  // Разряд CC 0.2 А до 3.4 В или 1 ч
    {2, 8, {"10", 1}, {}, {}},                 // Релаксация 10 мин
    {3, 1, {"0.2", 0}, {"3.7", 0}, {"1", 2}},  // Заряд CC 0.2 А до 3.7 В или 1 ч
};
constexpr const char* kObject = "Элемент №7";

struct Event {
  std::string kind, text, object, cycle, time;
};

class Alerts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("rod-alerts-e2e-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "record.sh")
        << "printf '%s|%s|%s|%s|%s\\n' \"$ROD_EVENT\" \"$ROD_TEXT\" \"$ROD_OBJECT\" "
           "\"$ROD_CYCLE\" \"$ROD_TIME\" >> \"$1\"\n";
    ASSERT_TRUE(SaveProgram(dir / "program.prg", kShortProgram, "1"));
  }
  void TearDown() override {
    sim.Stop();
    if (HasFailure()) {
      std::printf("rod-run said:\n%s\nevents:\n%s\nfiles kept in %s\n",
                  ReadBytes(dir / "rod-run.log").c_str(), ReadBytes(dir / "events.txt").c_str(),
                  dir.string().c_str());
    } else {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }

  std::vector<std::string> SimArgs(const std::string& speed) const {
    return {"--object", "liion", "--capacity-mah", "200", "--soc", "0.4", "--speed", speed};
  }

  // rod-run test on rod-sim with the recording command; `meanwhile` runs every few ms.
  int Run(const std::vector<std::string>& extra, const std::function<void()>& meanwhile) {
    std::vector<std::string> args = {
        "test",
        "127.0.0.1:" + std::to_string(sim.Port()),
        "--program",
        (dir / "program.prg").string(),
        "--results",
        (dir / "cell.txt").string(),
        "--object",
        kObject,
        "--quiet",
        "--timeout",
        "100",
        "--on-event",
        "sh '" + (dir / "record.sh").string() + "' '" + (dir / "events.txt").string() + "'"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(ROD_RUN_PATH, args, dir, dir / "rod-run.log", 120, [&] {
      sim.DrainOutput();
      if (meanwhile) meanwhile();
    });
  }

  std::vector<Event> Events() const {
    std::vector<Event> events;
    std::ifstream in(dir / "events.txt");
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::size_t at = 0;
      for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
        f.push_back(line.substr(at, bar - at));
      f.push_back(line.substr(at));
      EXPECT_EQ(f.size(), 5u) << line;
      if (f.size() == 5) events.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return events;
  }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> n;
    for (const Event& e : Events())
      ++n[e.kind];
    return n;
  }
  bool Seen(const std::string& kind) const { return Counts().count(kind) > 0; }

  fs::path dir;
  SimProcess sim;
};

TEST_F(Alerts, TheInstrumentKilledIsOneLinkLostAndStartedAgainOneLinkBack) {
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, SimArgs("100")));
  const std::string port = std::to_string(sim.Port());
  enum { kRunning, kKilled, kRestarted } phase = kRunning;
  const auto start = std::chrono::steady_clock::now();
  auto killedAt = start;
  const int code = Run({}, [&] {
    const auto now = std::chrono::steady_clock::now();
    if (phase == kRunning && now - start > 3s && fs::exists(dir / "cell-00000000.txt")) {
      sim.Stop();
      phase = kKilled;
      killedAt = now;
    } else if (phase == kKilled && (Seen("link-lost") || now - killedAt > 15s)) {
      // Hold the instrument away a while longer: the loss is told once, not every tick.
      std::this_thread::sleep_for(3s);
      // On the same port: the later --port wins over the one SimProcess picks.
      ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "liion", "--port", port}));
      phase = kRestarted;
    }
  });
  ASSERT_EQ(phase, kRestarted);
  EXPECT_EQ(code, 0);  // the instrument started again is idle and empty: the test has ended
  const std::map<std::string, int> expected = {
      {"link-lost", 1}, {"link-back", 1}, {"test-ended", 1}};
  std::map<std::string, int> counts = Counts();
  counts.erase("failure");  // a first run in a directory cannot open its settings file
  EXPECT_EQ(counts, expected);
  for (const Event& e : Events()) {
    if (e.kind == "failure") continue;
    EXPECT_EQ(e.object, kObject);
    if (e.kind == "link-lost") {
      EXPECT_EQ(e.text, "НЕТ СВЯЗИ");
    } else if (e.kind == "link-back") {
      EXPECT_EQ(e.text, "связь есть");
    }
  }
}

TEST_F(Alerts, AFileThatFailsAndMendsAndTheEndOfTheTestAreTold) {
  // Every write to the cycle file fails, even for root, until the link is removed.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  fs::create_symlink("/dev/full", dir / "cell-CLK.txt");
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, SimArgs("2000")));
  const int code = Run({"--cycle-file"}, [&] {
    if (fs::is_symlink(dir / "cell-CLK.txt") && Seen("file-unwritable"))
      fs::remove(dir / "cell-CLK.txt");
  });
  EXPECT_EQ(code, 0);
  const std::vector<Event> events = Events();
  std::map<std::string, int> counts = Counts();
  EXPECT_EQ(counts["file-unwritable"], 1);
  EXPECT_EQ(counts["file-writable"], 1);
  EXPECT_EQ(counts["test-ended"], 1);
  // The operator's message of the failed file is a failure message, and so an event too.
  bool failureTold = false;
  for (const Event& e : events)
    failureTold = failureTold ||
                  (e.kind == "failure" &&
                   e.text == "  Файл поцикловых результатов измерений подготовить не удалось!");
  EXPECT_TRUE(failureTold);
  const std::regex time(R"(\d\d\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d)");
  for (const Event& e : events) {
    if (e.kind == "failure") continue;  // the settings file missing comes before the object
    EXPECT_EQ(e.object, kObject) << e.kind;
    EXPECT_TRUE(std::regex_match(e.time, time)) << e.time;
    const std::string clk = (dir / "cell-CLK.txt").string();
    if (e.kind == "file-unwritable") {
      EXPECT_EQ(e.text, "Не удаётся записать файл результатов: " + clk);
    } else if (e.kind == "file-writable") {
      EXPECT_EQ(e.text, "Файл результатов записывается снова: " + clk);
    } else if (e.kind == "test-ended") {
      EXPECT_EQ(e.text, "Тест завершён");
      EXPECT_EQ(e.cycle, "1");  // the program's one cycle
    }
  }
  // The cycle file holds every line after all: the held ones went in once it could be written.
  const ResultsFile clk = ReadResultsFile(dir / "cell-CLK.txt");
  ASSERT_FALSE(clk.lines.empty());
  EXPECT_EQ(clk.lines.front().rfind("Прибор: ЗЕМБА", 0), 0u);
}

}  // namespace
}  // namespace rod::testing

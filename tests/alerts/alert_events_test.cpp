// The core's events as the --on-event command is told them: each once when its state changes,
// with the variables of that moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "alerts/alert_events.h"
#include "device_link/link_fixture.h"
#include "run_engine/engine_fixture.h"

namespace rod::alerts {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Installs a runner whose command only records what it was told.
class Told {
 public:
  // Replaces the window's alert runner with one whose launcher joins the environment's values with
  // "|" in the environment's own order and records the line. It returns exit code 0, so no launch
  // counts as failed. The report sink ignores every report.
  explicit Told(app::MainWindow& mw) : mw_(mw) {
    mw.alerts.runner = std::make_unique<EventRunner>(
        std::vector<std::string>{"alert"},
        [this](const std::vector<std::string>&, const Environment& env, std::string&) {
          std::string line;
          for (const auto& [name, value] : env)
            line += (line.empty() ? "" : "|") + value;
          // Commands of different kinds can run at the same time, so the shared list is changed
          // only under the lock.
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(line);
          return std::optional<int>(0);
        },
        [](const std::string&) {});
  }
  // What was told since the last call, "EVENT|TEXT|OBJECT|CYCLE|TIME" each, sorted (kinds run
  // side by side).
  std::vector<std::string> Take() {
    // Waits until every command already fired has finished, so none is still on its way into the
    // list. The five-second limit fails the test rather than letting it hang.
    EXPECT_TRUE(mw_.alerts.runner->WaitUntilIdle(5s));
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    // Swapping leaves the record empty, so the next Take returns only what was told after this
    // one.
    lines.swap(lines_);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

 private:
  app::MainWindow& mw_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

using Said = std::vector<std::string>;

class LinkAlerts : public link::test::LinkTest {
 protected:
  void SetUp() override {
    // A fixed host clock makes the TIME field of every expected line "15.12.2026 19:30:00".
    host.now = {"15.12.2026", "19:30:00"};
    // This name comes back as the OBJECT field, "Cell", in each event.
    mw.form.Edit_ObjName.text = "Cell";
    mw.form.Edit_Server_IP.text = "192.0.2.7";
    mw.form.CheckBoxAutoConnect.checked = true;
    // Auto-connect is switched on through its click handler, so the link starts connecting to the
    // address above.
    loop.Event(link::CheckBoxAutoConnectClick);
  }
  // Feeds one status frame with the given memory flags, then advances 5 ms so the receive loop
  // handles it.
  void Status(std::uint8_t memoryFlags = 0) {
    link::test::StatusFields s;
    s.clock = ++clock_;
    // The mode is fixed, so these frames never end a test and raise no test-ended event.
    s.mode = 0x42;  // charging: not the end of a test
    s.memoryFlags = memoryFlags;
    socket.Feed(link::test::StatusFrame(s));
    loop.Advance(5);
  }
  std::uint64_t clock_ = 1000;
  Told told{mw};
};

TEST_F(LinkAlerts, LinkLostOnceAfterTheWatchdogAndBackOnceWithTheNextFrame) {
  loop.Advance(1100);  // the loss declared at start-up, before any link, is no event
  Status();
  ASSERT_TRUE(connection.connected);
  EXPECT_EQ(told.Take(), Said{});
  // With no frames for 2700 ms the watchdog drops the link, and exactly one link-lost is told. Its
  // CYCLE is 0.
  loop.Advance(2700);
  ASSERT_FALSE(connection.connected);
  EXPECT_EQ(told.Take(), Said{"link-lost|НЕТ СВЯЗИ|Cell|0|15.12.2026 19:30:00"});
  loop.Advance(10000);  // still lost, reconnecting every second: nothing more
  EXPECT_EQ(told.Take(), Said{});
  // Two frames come back, yet link-back is told once, because the event follows the change of
  // state and not each frame.
  Status();
  Status();
  EXPECT_EQ(told.Take(), Said{"link-back|связь есть|Cell|0|15.12.2026 19:30:00"});
}

TEST_F(LinkAlerts, MemoryOverflowIsToldEachTimeTheFlagComesUp) {
  loop.Advance(1100);
  // Bit 0x40 is raised, and in the second frame it stays up beside 0x80, so only one
  // memory-overflow is told for both frames.
  Status(0x40);
  Status(0x40 | 0x80);
  EXPECT_EQ(told.Take(),
            Said{"memory-overflow|Переполнение: ПРОИЗОШЛО|Cell|0|15.12.2026 19:30:00"});
  Status(0x20);  // the buffer overflow is another flag
  EXPECT_EQ(told.Take(), Said{});
  // Bit 0x40 was clear in the 0x20 frame, so raising it again counts as a new change and is told
  // once more.
  Status(0x40);
  EXPECT_EQ(told.Take().size(), 1u);
}

class RunAlerts : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host.now = {"15.12.2026", "19:30:00"};
  }
  // The instrument idle with an empty memory: the end of the test.
  void IdleAndEmpty() {
    mw.link.receive.endHoldOff = false;
    link::EndOfTest(mw);
  }
  Told told{mw};
};

TEST_F(RunAlerts, TheEndOfATestIsToldOnceAndAStopInsteadOfIt) {
  ChooseAndStart();
  // The point's third argument, 2, appears as the CYCLE field of the test-ended line below.
  Take(engine::test::Point(engine::test::kDischarge, 1, 2, 3.9, -0.5));
  IdleAndEmpty();
  // A second idle-and-empty report after the end raises no second event.
  IdleAndEmpty();
  EXPECT_EQ(told.Take(), Said{"test-ended|Тест завершён|Cell|2|15.12.2026 19:30:00"});

  ChooseAndStart();
  // The clock is moved on, so the stop's text and its TIME field both carry 19:45:10.
  host.now = {"15.12.2026", "19:45:10"};
  loop.Event(engine::B_Ch1StopClick);
  // A test stopped by the operator is told as test-stopped, and no test-ended follows.
  IdleAndEmpty();
  EXPECT_EQ(told.Take(),
            Said{"test-stopped|Прервано пользователем: 15.12.2026 19:45:10|Cell|0|15.12.2026 "
                 "19:45:10"});
}

TEST_F(RunAlerts, AResultsFileThatWillNotTakeItsLinesIsToldOnceAndAgainWhenItDoes) {
  // There are two ways to make the results file take no lines: a directory stands in its place, or
  // the path is a symlink to /dev/full, where every write fails.
  const struct {
    const char* how;
    std::function<bool(const fs::path&)> spoil;
  } cases[] = {
      {"refused", [](const fs::path& p) { return fs::create_directories(p); }},
      {"write fails",
       [](const fs::path& p) {
         // Where /dev/full is missing this case returns false, and the loop skips it.
         if (!fs::exists("/dev/full")) return false;
         fs::create_symlink("/dev/full", p);
         return true;
       }},
  };
  // The operator's messages of a failed write are failure events of their own (tested below).
  const auto fileEvents = [&] {
    Said lines = told.Take();
    // Lines beginning with "failure|" are dropped, so only the file events are compared.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("failure|", 0) == 0; });
    return lines;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ChooseAndStart();
    const fs::path raw = dir_ / "cell-00000000.txt";
    // Anything left by an earlier case or run is removed before the path is spoiled.
    fs::remove_all(raw);
    if (!c.spoil(raw)) continue;
    // Three points fail to be written, yet file-unwritable is told only once.
    for (int t = 1; t <= 3; ++t)
      Take(engine::test::Point(engine::test::kDischarge, t, 0, 3.9, -0.5));
    EXPECT_EQ(fileEvents(), Said{"file-unwritable|Не удаётся записать файл результатов: " +
                                 raw.string() + "|Cell|0|15.12.2026 19:30:00"});
    // With the obstacle gone, the next points are written and a single file-writable is told.
    fs::remove_all(raw);
    Take(engine::test::Point(engine::test::kDischarge, 4, 0, 3.9, -0.5));
    Take(engine::test::Point(engine::test::kDischarge, 5, 0, 3.9, -0.5));
    EXPECT_EQ(fileEvents(), Said{"file-writable|Файл результатов записывается снова: " +
                                 raw.string() + "|Cell|0|15.12.2026 19:30:00"});
    IdleAndEmpty();
    // Ends the test and throws its events away, so the next case starts with nothing told.
    told.Take();
  }
}

TEST_F(RunAlerts, EveryFailureMessageIsToldButTheSameAgainOnlyAfterTenMinutes) {
  std::int64_t clock = 1000;
  // The message timing reads this variable, so the test moves the clock by hand.
  host.clockMs = &clock;
  const auto show = [&](app::MessageKind kind, const std::string& text) {
    // Shown and closed at once, as rod-run does.
    loop.Event([&](app::MainWindow& w) { app::ShowMessage(w, kind, text); });
  };
  const std::string link = "  Установить связь с Прибором НЕ удалось!";
  const std::string settings = "  Файл настроек не удалось записать!";
  const std::string tail = "|Cell|0|15.12.2026 19:30:00";
  show(app::MessageKind::kFailure, link);
  show(app::MessageKind::kInformation, "  Результаты теста выгружены: x");
  // The same link failure raised again at the same moment is told only once. The information
  // message is not told at all.
  show(app::MessageKind::kFailure, link);
  show(app::MessageKind::kFailure, settings);
  EXPECT_EQ(told.Take(), (Said{"failure|" + link + tail, "failure|" + settings + tail}));
  // Nine minutes later the settings failure is still within its ten minutes, so nothing is told.
  clock += 9 * 60 * 1000;
  show(app::MessageKind::kFailure, settings);
  EXPECT_EQ(told.Take(), Said{});
  // The tenth minute is now reached, so the same failure is told again.
  clock += 60 * 1000;
  show(app::MessageKind::kFailure, settings);
  EXPECT_EQ(told.Take(), Said{"failure|" + settings + tail});
}

}  // namespace
}  // namespace rod::alerts

// The runner never makes its caller wait, runs one command per event kind at a time and tells
// the newest event of a kind that came while one ran.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "alerts/event_runner.h"

namespace rod::alerts {
namespace {

using namespace std::chrono_literals;

// A launcher whose commands run until the test lets them end.
class GatedLauncher {
 public:
  // Each launch records its environment, counts itself as running and wakes any waiter. It then
  // blocks until Open is called and exits with code 0.
  Launcher Get() {
    return [this](const std::vector<std::string>&, const Environment& env, std::string&) {
      std::unique_lock<std::mutex> lock(mutex_);
      runs_.push_back(env);
      ++running_;
      changed_.notify_all();
      // The command holds its runner thread here, which lets the test see how the runner behaves
      // while commands hang.
      changed_.wait(lock, [&] { return open_; });
      --running_;
      return std::optional<int>(0);
    };
  }
  // Releases the commands waiting now and every later one, since open_ is never cleared.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Returns false if the running count has not reached n within five seconds.
  bool WaitRunning(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return running_ == n; });
  }
  // Returns a copy taken under the lock, because launches may still be adding to the list.
  std::vector<Environment> Runs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int running_ = 0;
  std::vector<Environment> runs_;
};

// Builds an event environment that differs only in its text: object "Cell", cycle "3" and a fixed
// time.
Environment Text(EventKind kind, const std::string& text) {
  return EventEnvironment(kind, {text, "Cell", "3", "15.12.2026 19:30:00"});
}

// A missing variable yields "(unset)", so a comparison shows what was absent instead of matching
// an empty value.
std::string ValueOf(const Environment& env, const std::string& name) {
  for (const auto& [n, v] : env)
    if (n == name) return v;
  return "(unset)";
}

TEST(EventRunner, RunsOneCommandPerKindAndHoldsOnlyTheNewest) {
  GatedLauncher gate;
  EventRunner runner({"alert"}, gate.Get(), [](const std::string&) {});
  const auto before = std::chrono::steady_clock::now();
  runner.Fire(EventKind::kLinkLost, Text(EventKind::kLinkLost, "first"));
  ASSERT_TRUE(gate.WaitRunning(1));
  // "second" and "third" arrive while "first" hangs; only "third" is kept to run next.
  runner.Fire(EventKind::kLinkLost, Text(EventKind::kLinkLost, "second"));
  runner.Fire(EventKind::kLinkLost, Text(EventKind::kLinkLost, "third"));
  runner.Fire(EventKind::kFailure, Text(EventKind::kFailure, "other kind"));
  ASSERT_TRUE(gate.WaitRunning(2));  // another kind runs beside it
  // The commands hang, yet every Fire returned at once.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  // The two hanging commands keep the runner busy, so a 50 ms wait for idle fails.
  EXPECT_FALSE(runner.WaitUntilIdle(50ms));

  gate.Open();
  ASSERT_TRUE(runner.WaitUntilIdle(5s));
  std::vector<std::string> linkTexts, failureTexts;
  for (const Environment& env : gate.Runs())
    (ValueOf(env, "ROD_EVENT") == "link-lost" ? linkTexts : failureTexts)
        .push_back(ValueOf(env, "ROD_TEXT"));
  // "second" was replaced by the newer "third" and never ran, so link-lost started twice.
  EXPECT_EQ(linkTexts, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(failureTexts, (std::vector<std::string>{"other kind"}));
  EXPECT_EQ(runner.Started(EventKind::kLinkLost), 2u);
  EXPECT_EQ(runner.Started(EventKind::kFailure), 1u);
  EXPECT_EQ(runner.Started(EventKind::kTestEnded), 0u);

  // Idle again, a new event of the kind runs at once.
  runner.Fire(EventKind::kLinkLost, Text(EventKind::kLinkLost, "fourth"));
  ASSERT_TRUE(runner.WaitUntilIdle(5s));
  EXPECT_EQ(runner.Started(EventKind::kLinkLost), 3u);
}

// The first launch cannot start and gives no exit code with an error text. The second exits with
// code 3. Each outcome is reported once, prefixed with the event's keyword.
TEST(EventRunner, ReportsACommandThatCannotStartOrFails) {
  std::vector<std::string> reports;
  std::mutex m;
  int calls = 0;
  EventRunner runner(
      {"alert"},
      [&](const std::vector<std::string>&, const Environment&, std::string& error) {
        std::lock_guard<std::mutex> lock(m);
        // The call counter is read and changed under the same lock as the reports.
        if (++calls == 1) {
          error = "cannot run alert: No such file or directory";
          return std::optional<int>();
        }
        return std::optional<int>(3);
      },
      [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        reports.push_back(line);
      });
  runner.Fire(EventKind::kTestEnded, Text(EventKind::kTestEnded, "x"));
  ASSERT_TRUE(runner.WaitUntilIdle(5s));
  runner.Fire(EventKind::kTestEnded, Text(EventKind::kTestEnded, "x"));
  ASSERT_TRUE(runner.WaitUntilIdle(5s));
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "--on-event test-ended: cannot run alert: No such file or directory",
                         "--on-event test-ended: alert ended with exit code 3"}));
}

TEST(EventKind, KeywordsAndVariablesAreTheDocumentedOnes) {
  const std::vector<std::string> keywords = {"test-ended",      "test-stopped",    "link-lost",
                                             "link-back",       "file-unwritable", "file-writable",
                                             "memory-overflow", "failure"};
  // Casting each index to EventKind checks that the keywords follow the enum's order.
  for (std::size_t k = 0; k < kEventKindCount; ++k)
    EXPECT_EQ(EventKeyword(static_cast<EventKind>(k)), keywords[k]);
  // The five variables come in this fixed order, with the event's keyword first and the given
  // fields following unchanged.
  EXPECT_EQ(EventEnvironment(EventKind::kFailure, {"  Не удалось!", "Cell 1", "7", "T"}),
            (Environment{{"ROD_EVENT", "failure"},
                         {"ROD_TEXT", "  Не удалось!"},
                         {"ROD_OBJECT", "Cell 1"},
                         {"ROD_CYCLE", "7"},
                         {"ROD_TIME", "T"}}));
}

}  // namespace
}  // namespace rod::alerts

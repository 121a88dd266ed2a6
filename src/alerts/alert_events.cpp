/*
 * Turns changes in the window's link, results-file, memory and failure state into --on-event
 * events. Each entry point first updates its own flag in mw.alerts and only then calls Tell, so
 * the record stays correct without a runner and each change of state is told once. Tell gathers
 * the text, object name, previous cycle and host time into EventFacts and passes them to the
 * runner.
 */
#include "alerts/alert_events.h"

#include "app/main_window.h"
#include "base/number_text.h"

namespace rod::alerts {

namespace {

// What the window shows for these states (rod-run monitor prints the same words).
constexpr const char* kTestEndedText = "Тест завершён";
constexpr const char* kLinkLostText = "НЕТ СВЯЗИ";
constexpr const char* kLinkBackText = "связь есть";
constexpr const char* kOverflowText = "Переполнение: ПРОИЗОШЛО";
constexpr const char* kUnwritableText = "Не удаётся записать файл результатов: ";
constexpr const char* kWritableText = "Файл результатов записывается снова: ";

// The same failure again within this time is not told again.
constexpr std::int64_t kFailureRepeatMs = 10 * 60 * 1000;

void Tell(app::MainWindow& mw, EventKind kind, std::string text) {
  // Without --on-event nothing more happens here; the callers have already updated their state.
  if (!mw.alerts.runner) return;
  EventFacts facts;
  facts.text = std::move(text);
  facts.object = mw.form.Edit_ObjName.text;
  // The object name falls back to the chart's when the edit field is empty.
  if (facts.object.empty()) facts.object = mw.shell.chartObjectName;
  facts.cycle = IntText(mw.run.intake.previousCycle);
  const platform::DateTimeTexts now = mw.host.Now();
  facts.time = now.date + " " + now.time;
  mw.alerts.runner->Fire(kind, EventEnvironment(kind, facts));
}

// Lines that wait after a failed attempt; rows held on purpose for one write do not count.
bool Stuck(const engine::ResultsFile& file) {
  return !file.deferred && !file.held.empty();
}

}  // namespace

void EnableAlerts(app::MainWindow& mw, std::vector<std::string> command) {
  mw.alerts.runner = std::make_unique<EventRunner>(std::move(command));
}

void TestEnded(app::MainWindow& mw) {
  Tell(mw, EventKind::kTestEnded, kTestEndedText);
}

void TestStopped(app::MainWindow& mw) {
  Tell(mw, EventKind::kTestStopped, mw.run.terminationLine);
}

void LinkLost(app::MainWindow& mw) {
  // The flag makes repeated watchdog timeouts tell link-lost only once, and it arms LinkAlive to
  // tell link-back once.
  if (mw.alerts.linkLost) return;
  mw.alerts.linkLost = true;
  Tell(mw, EventKind::kLinkLost, kLinkLostText);
}

void LinkAlive(app::MainWindow& mw) {
  if (!mw.alerts.linkLost) return;
  mw.alerts.linkLost = false;
  Tell(mw, EventKind::kLinkBack, kLinkBackText);
}

void ResultsFilesTried(app::MainWindow& mw) {
  AlertState& a = mw.alerts;
  const engine::ResultsFile& raw = mw.run.rawFile;
  const engine::ResultsFile& cycle = mw.run.cycleFile;
  // A deferred file's state is unknown until its rows are written.
  if (!raw.deferred) a.rawStuck = Stuck(raw);
  if (!cycle.deferred) a.cycleStuck = Stuck(cycle);
  const bool stuck = a.rawStuck || a.cycleStuck;
  // stuckPath also serves as the told flag. Unwritable is told once, naming the raw file when both
  // files are stuck, and writable is told only after both clear, naming that same path.
  if (stuck && a.stuckPath.empty()) {
    a.stuckPath = a.rawStuck ? raw.held.front().path : cycle.held.front().path;
    Tell(mw, EventKind::kFileUnwritable, kUnwritableText + a.stuckPath);
  } else if (!stuck && !a.stuckPath.empty()) {
    Tell(mw, EventKind::kFileWritable, kWritableText + a.stuckPath);
    a.stuckPath.clear();
  }
}

void MemoryFlagsRead(app::MainWindow& mw) {
  const bool overflow = mw.link.status.memoryOverflow;
  // Only a rising flag is told. A falling flag is stored without telling, so the next rise is told
  // again.
  if (overflow && !mw.alerts.memoryOverflow) Tell(mw, EventKind::kMemoryOverflow, kOverflowText);
  mw.alerts.memoryOverflow = overflow;
}

void FailureQueued(app::MainWindow& mw, const std::string& text) {
  AlertState& a = mw.alerts;
  const std::int64_t now = mw.host.ClockMs();
  // Example: a text told at 0 ms is skipped at 300000 ms and told again at 600000 ms. A skip
  // leaves lastFailureMs unchanged, so the same text repeating alone is told at most once every
  // ten minutes; a different text is told at once.
  if (text == a.lastFailure && now - a.lastFailureMs < kFailureRepeatMs) return;
  a.lastFailure = text;
  a.lastFailureMs = now;
  Tell(mw, EventKind::kFailure, text);
}

}  // namespace rod::alerts

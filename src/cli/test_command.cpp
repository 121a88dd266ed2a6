// rod-run test ADDRESS[:PORT] --program P.prg --results R.txt --object NAME [options]: runs a
// whole test as an operator would, with the same core as the window. rod-run resume: starts
// from the settings of the working directory as the window does and follows the test they
// name to its end. Both read and write the settings file of the working directory.

#include <csignal>
#include <cstdio>
#include <map>

#include "alerts/alert_events.h"
#include "alerts/on_event_option.h"
#include "app/shell.h"
#include "base/number_text.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/loop_front_end.h"
#include "cli/progress_line.h"
#include "cli/realtime_loop.h"
#include "device_link/connection.h"
#include "platform/console.h"
#include "run_engine/test_run.h"
#include "script/operator_sequence.h"
#include "status_page/server.h"
#include "test_program/program_file.h"

namespace rod::cli {

namespace {

// Set only by the SIGINT/SIGTERM handler. LoopFrontEnd and FollowUntil read it to end their waits.
volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
  gInterrupted = 1;
}

constexpr const char* kUsage =
    "usage: rod-run test ADDRESS[:PORT] --program P.prg --results R.txt --object NAME\n"
    "         [--cycle-file] [--clk-rows step|cycle] [--time-format s|min|h|d|hms]\n"
    "         [--save-every K] [--log-save] [--raw-period INDEX] [--cycles N]\n"
    "         [--stop-after SECONDS] [--timeout SECONDS] [--quiet] [--on-event COMMAND]\n"
    "         [--serve [ADDRESS:]PORT [--serve-token-file FILE]]";
// Printed whenever an interrupt ends the sequence or the following; the instrument itself keeps
// running the test.
constexpr const char* kInterrupted =
    "  Прервано (Прибор продолжает тест; чтобы следить за ним дальше, запустите rod-run resume).";
constexpr const char* kResumeUsage =
    "usage: rod-run resume [--timeout SECONDS] [--quiet] [--port PORT] [--on-event COMMAND]\n"
    "         [--serve [ADDRESS:]PORT [--serve-token-file FILE]]\n"
    "  (--port: a virtual instrument listening elsewhere than on 5003)";

struct TestOptions {
  // The operator's choices; the saving controls rod-run does not get are set to their first
  // items, so a test never depends on what the form last had.
  script::OperatorOptions test{.cycleFile = false, .clkRows = 0, .timeFormat = 0, .logSave = false};
  // A value of 0 means the option was not given: no stop, and the default wait limits of
  // WaitLimit.
  std::int64_t stopAfter = 0, timeout = 0;
  bool quiet = false;
  // For crash tests: the process kills itself right after the Nth results line of a kind
  // ("row:N", "step:N", "cycle:N") written since it started.
  std::string killAt;
  std::vector<std::string> onEvent;  // the --on-event command, split; empty: none
};

// The header is chosen by comparing pointers. kUsage gives "test", and any other usage text gives
// "resume".
int Usage(const std::string& problem, const char* usage = kUsage) {
  std::fprintf(stderr, "rod-run %s: %s\n%s\n", usage == kUsage ? "test" : "resume", problem.c_str(),
               usage);
  return 2;
}

// Parses the options; returns 0 when they are whole, else the exit code of a usage error.
int Parse(const std::vector<std::string>& args, TestOptions& o) {
  // Each argument is first offered to ParseOperatorOption, which may consume it and its value by
  // advancing i. Only the arguments it leaves reach the checks below.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    const auto parsed =
        script::ParseOperatorOption(args, i, script::OptionSet::kWithSavingControls, o.test, error);
    if (parsed == script::OptionParse::kBad) return Usage(error);
    if (parsed == script::OptionParse::kTaken) continue;
    // The value lambda advances i, so the value it reads is not read again as the instrument's
    // address.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto seconds = [&](std::int64_t& out) {
      std::string text;
      if (!value(text)) return false;
      const auto n = ParseInteger(text);
      // A missing value, a non-number, zero and a negative all report the same message.
      if (!n || *n <= 0) return false;
      out = *n;
      return true;
    };
    if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--stop-after") {
      if (!seconds(o.stopAfter)) return Usage("--stop-after takes whole seconds above 0");
    } else if (a == "--timeout") {
      if (!seconds(o.timeout)) return Usage("--timeout takes whole seconds above 0");
    } else if (a == "--kill-at") {
      // The --kill-at text is only stored here; ArmKill checks its form when the run begins.
      if (!value(o.killAt)) return Usage("--kill-at needs row:N, step:N or cycle:N");
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (o.test.address.empty()) {
      // The first argument that is not an option is the instrument's address, with its optional
      // port.
      if (!script::ParseInstrumentAddress(a, o.test, error)) return Usage(error);
    } else {
      return Usage("one address only");
    }
  }
  const script::OperatorOptions& t = o.test;
  if (t.address.empty()) return Usage("the instrument's address is missing");
  if (t.program.empty() || t.results.empty() || t.object.empty())
    return Usage("--program, --results and --object are needed");
  return 0;
}

// Members are built in declaration order: o_, host_, mw_ (which takes host_), then loop_ (which
// takes mw_). Reordering them would hand a member an object that is not yet constructed.
class TestRun {
 public:
  explicit TestRun(const TestOptions& o)
      : o_(o), mw_(host_), loop_(mw_, [this](const app::Message& m) { Say(m.text); }) {
    // The port is set on the socket before anything connects. For resume, it stays at its default
    // unless --port was given.
    host_.Redirect().port = o.test.port;
    if (!o.onEvent.empty()) alerts::EnableAlerts(mw_, o.onEvent);
  }

  // FormClose runs whatever RunTest returned, so the settings always keep the test's files for a
  // later resume.
  int Run() {
    const int code = RunTest();
    loop_.Event(app::FormClose);  // the settings keep the test for a resume
    return code;
  }

  int Resume() {
    // Resume starts up with the settings file, unlike the monitor, which ignores it, so the saved
    // test and files are restored.
    loop_.Event([](app::MainWindow& w) { app::StartUp(w); });
    const int code = FollowSavedTest();
    loop_.Event(app::FormClose);
    return code;
  }

 private:
  int FollowSavedTest() {
    if (!ArmKill()) return 2;
    // No results file named after start-up means the settings hold no test to follow.
    if (mw_.run.rawFile.name.empty()) {
      Say("  rod-run resume: в настройках этой папки не заданы файлы результатов.");
      return 1;
    }
    Say("  Продолжение теста: " + mw_.run.rawFile.name);
    // Connected as the window connects: by itself when so saved, else as by "Подключиться".
    if (!mw_.form.CheckBoxAutoConnect.checked) loop_.Event(&link::BConnectClick);
    // The test's end closes the results files, which empties the name.
    const bool ended = FollowUntil([&] { return mw_.run.rawFile.name.empty(); });
    // A final progress line is printed even when the following failed or was interrupted.
    Progress(true);
    if (!ended) return 1;
    Say("  Файлы результатов закрыты.");
    return 0;
  }

  // For example, "step:3" kills the process on the third step row. "row" with no colon, "row:x"
  // and "row:0" all give n = 0 and are rejected, and so does an unknown kind.
  bool ArmKill() {
    if (o_.killAt.empty()) return true;
    const auto colon = o_.killAt.find(':');
    const std::string kind = o_.killAt.substr(0, colon);
    const std::int64_t n =
        colon == std::string::npos ? 0 : ParseInteger(o_.killAt.substr(colon + 1)).value_or(0);
    const std::map<std::string, engine::ResultsEvent> kinds = {
        {"row", engine::ResultsEvent::kRawRow},
        {"step", engine::ResultsEvent::kStepRow},
        {"cycle", engine::ResultsEvent::kCycleRow}};
    if (!kinds.count(kind) || n <= 0) {
      std::fprintf(stderr, "rod-run: --kill-at is row:N, step:N or cycle:N\n");
      return false;
    }
    // left counts down only on the matching kind of line, so the kill lands on exactly the Nth
    // line of that kind.
    mw_.run.afterResultsLine = [event = kinds.at(kind), left = n](engine::ResultsEvent e) mutable {
      if (e == event && --left == 0) platform::KillThisProcess();
    };
    return true;
  }

  int RunTest() {
    // Armed before start-up, so every results line written from here on is counted.
    if (!ArmKill()) return 2;
    loop_.Event([](app::MainWindow& w) { app::StartUp(w); });
    const script::OperatorOptions& t = o_.test;
    LoopFrontEnd frontEnd(loop_, host_, gInterrupted);
    // The sequence gets the host's dialog queues, so the file names it queues answer the dialogs
    // it opens. Its waits use the before-the-test limit.
    script::SequenceParts parts{host_.openAnswers, host_.saveAnswers, WaitLimit(false)};
    parts.connecting = [&] { Say("  Подключение к " + t.address + " ..."); };
    parts.started = [&] {
      // start_ is reset at the start, so elapsed time, --stop-after and the drain rate count from
      // the test's start, not from construction.
      start_ = std::chrono::steady_clock::now();
      Say("  Пуск: " + t.program + " -> " + t.results);
    };
    // Only kStarted goes on to follow the test; every other outcome returns 1 after saying why, or
    // after a message has.
    switch (script::RunOperatorSequence(mw_, frontEnd, t, parts)) {
      case script::SequenceOutcome::kStarted:
        break;
      case script::SequenceOutcome::kStopped:
        Say(kInterrupted);
        return 1;
      case script::SequenceOutcome::kNotIdle:
        GaveUp("Прибор не подключён, не свободен или его память не пуста");
        return 1;
      case script::SequenceOutcome::kStartNotEnabled:
        GaveUp("кнопка \"Пуск\" не стала доступна");
        ReportWhyNotReady();
        return 1;
      // Lists the combo box's items as the values that --save-every accepts.
      case script::SequenceOutcome::kUnknownSaveEvery: {
        std::string items;
        for (const auto& item : mw_.form.ComboB_HdClk.items)
          items += " " + item;
        Say("  rod-run: --save-every принимает одно из значений:" + items);
        return 1;
      }
      case script::SequenceOutcome::kFailed:  // the message has said why
      case script::SequenceOutcome::kPrepared:
        return 1;
    }

    bool stopped = false;
    const bool ended = FollowUntil([&] {
      // Stops once, only after --stop-after seconds and only while the stop button is enabled. The
      // test then ends as usual, when its files close.
      if (!stopped && o_.stopAfter > 0 && Elapsed() >= o_.stopAfter && mw_.form.B_Ch1Stop.enabled) {
        loop_.Event(&engine::B_Ch1StopClick);
        Say("  Стоп после " + IntText(o_.stopAfter) + " с");
        stopped = true;
      }
      return mw_.run.rawFile.name.empty();  // the end of the test closes the files
    });
    Progress(true);
    // Attempts apart: while the network is down every reconnection tick is one.
    Say("  Связь: соединений " +
        IntText(static_cast<std::int64_t>(host_.Redirect().ConnectionsMade())) + ", попыток " +
        IntText(static_cast<std::int64_t>(host_.Socket().ConnectionNumber())) +
        ", кадров данных принято " +
        IntText(static_cast<std::int64_t>(mw_.link.receive.confirmedFrames)));
    // Even when the test did not end, the connection counts above have already been printed.
    if (!ended) return 1;
    Say("  Файлы результатов закрыты.");
    return 0;
  }

  std::int64_t Elapsed() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                            start_)
        .count();
  }

  // First ends a progress line that \r left open, so the message does not overwrite it.
  void Say(const std::string& text) {
    if (progressShown_) std::printf("\n");
    progressShown_ = false;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }

  void GaveUp(const std::string& why) { Say("  rod-run: время ожидания истекло: " + why); }

  // How long to wait: --timeout, else a minute for the instrument before the test and no
  // limit (0) while following it.
  std::chrono::seconds WaitLimit(bool following) const {
    // For example, with no --timeout the wait is 60 s before the test and unlimited while
    // following it. --timeout 300 gives 300 s for both.
    return std::chrono::seconds(o_.timeout > 0 ? o_.timeout : (following ? 0 : 60));
  }

  // Runs the loop until the test ends, printing progress once a second.
  bool FollowUntil(const std::function<bool()>& done) {
    // The limit counts from entering FollowUntil, not from the test's start.
    const auto begin = std::chrono::steady_clock::now();
    const std::chrono::seconds limit = WaitLimit(true);
    for (;;) {
      // Each RunUntil lasts at most a second. The interrupt is part of the done test, so it ends
      // the wait at the next check.
      if (loop_.RunUntil([&] { return done() || gInterrupted; }, std::chrono::seconds(1))) {
        if (gInterrupted) {
          Say(kInterrupted);
          return false;
        }
        return true;
      }
      Progress(false);
      // A limit of 0 means no limit: only the test's end or an interrupt ends the following.
      if (limit.count() > 0 && std::chrono::steady_clock::now() - begin >= limit) {
        GaveUp("тест не закончился");
        return false;
      }
    }
  }

  void Progress(bool last) {
    // --quiet also skips the drain meter's sampling, so nothing here runs.
    if (o_.quiet) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    drain_.Sample(seconds, mw_.run.pointsTaken);
    ProgressState s;
    s.cycles = mw_.program.steps.Cycles;
    // lastCycle stays empty until a point is taken, which shows as "цикл -".
    if (mw_.run.pointsTaken > 0) s.lastCycle = mw_.run.intake.previousCycle;
    s.taken = mw_.run.pointsTaken;
    s.inInstrument = mw_.link.status.storedRecords;
    s.drainRate = drain_.Rate();
    s.elapsedSeconds = Elapsed();
    s.connected = mw_.link.connection.connected;
    const std::string line = ProgressLine(s);
    const bool terminal = platform::StdoutIsTerminal();
    // On a terminal, \r and ESC[K redraw a single line. progressShown_ stays true until Say ends
    // the line, or until this last call does.
    if (terminal) {
      std::printf("\r%s\033[K", line.c_str());
      progressShown_ = !last;
      if (last) std::printf("\n");
    } else {
      // When output is not a terminal, every progress line stands on its own line, so a log keeps
      // them all.
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }

  void ReportWhyNotReady() {
    for (std::size_t i = 0; i < mw_.form.StepRows.size(); ++i) {
      const ui::StepRowControls& r = mw_.form.StepRows[i];
      // Only visible red entries are reported, so hidden entries of unused rows stay silent.
      for (const ui::Edit* e : {&r.EditVl, &r.EditPrm1, &r.EditPrm2})
        if (e->visible && e->font == ui::kRed)
          Say("  rod-run: неверное значение в строке шага " +
              IntText(static_cast<std::int64_t>(i + 1)) + ": \"" + e->text + "\"");
    }
    if (mw_.form.Edit_Ch1ClkSt.font == ui::kRed)
      Say("  rod-run: неверное число циклов \"" + mw_.form.Edit_Ch1ClkSt.text + "\"");
  }

  TestOptions o_;
  CliHost host_;
  app::MainWindow mw_;
  RealtimeLoop loop_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool progressShown_ = false;
  DrainMeter drain_;
};

}  // namespace

// --help or -h anywhere in the arguments prints the usage before any other check.
int RunTest(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("%s\n", kUsage);
      return 0;
    }
  std::vector<std::string> rest = args;
  status_page::ServeOptions serve;
  std::string error;
  // The --serve options and --on-event are removed from rest first, so Parse does not reject them
  // as unknown options.
  if (!status_page::TakeServeOptions(rest, serve, error)) return Usage(error);
  TestOptions options;
  alerts::OnEventOption onEvent = alerts::TakeOnEventOption(rest);
  if (!onEvent.error.empty()) return Usage(onEvent.error);
  options.onEvent = std::move(onEvent.command);
  if (const int code = Parse(rest, options)) return code;
  // The status server starts only once all the arguments have been accepted.
  const auto server = status_page::StartServing(serve, stdout, error);
  if (serve.enabled && !server) return Usage(error);
  // The handlers are installed only after the arguments are accepted, just before the run. Ctrl-C
  // then ends the waits and still lets the form close and save the settings.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  TestRun run(options);
  return run.Run();
}

int RunResume(const std::vector<std::string>& all) {
  std::vector<std::string> args = all;
  status_page::ServeOptions serve;
  std::string error;
  if (!status_page::TakeServeOptions(args, serve, error)) return Usage(error, kResumeUsage);
  TestOptions o;
  alerts::OnEventOption onEvent = alerts::TakeOnEventOption(args);
  if (!onEvent.error.empty()) return Usage(onEvent.error, kResumeUsage);
  o.onEvent = std::move(onEvent.command);
  // Unlike test, resume takes no address or program. Any argument that is not listed here is an
  // unknown option.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      std::printf("%s\n", kResumeUsage);
      return 0;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--timeout" || a == "--port" || a == "--kill-at") {
      if (!hasValue) return Usage(a + " needs a value", kResumeUsage);
      const std::string v = args[++i];
      const auto n = ParseInteger(v);
      // --kill-at takes any text here; ArmKill rejects a malformed value later, with exit code 2.
      if (a == "--kill-at") {
        o.killAt = v;
      } else if (!n || *n <= 0 || (a == "--port" && *n > 65535)) {
        return Usage(a + " takes a whole number above 0", kResumeUsage);
      } else if (a == "--port") {
        o.test.port = static_cast<std::uint16_t>(*n);
      } else {
        o.timeout = *n;
      }
    } else {
      return Usage("unknown option " + a, kResumeUsage);
    }
  }
  const auto server = status_page::StartServing(serve, stdout, error);
  if (serve.enabled && !server) return Usage(error, kResumeUsage);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Built only after the arguments are parsed, so the port and the kill point are in place before
  // Resume's start-up.
  TestRun run(o);
  return run.Resume();
}

}  // namespace rod::cli

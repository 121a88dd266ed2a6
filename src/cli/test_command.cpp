// rod-run test ADDRESS[:PORT] --program P.prg --results R.txt --object NAME [options]: runs a
// whole test as an operator would, with the same core as the window. rod-run resume: starts
// from the settings of the working directory as the window does and follows the test they
// name to its end. Both read and write the settings file of the working directory.

#include <csignal>
#include <cstdio>
#include <map>

#include "app/shell.h"
#include "base/number_text.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/realtime_loop.h"
#include "device_link/connection.h"
#include "platform/console.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "status_page/server.h"
#include "test_program/program_file.h"

namespace rod::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
  gInterrupted = 1;
}

constexpr const char* kUsage =
    "usage: rod-run test ADDRESS[:PORT] --program P.prg --results R.txt --object NAME\n"
    "         [--cycle-file] [--clk-rows step|cycle] [--time-format s|min|h|d|hms]\n"
    "         [--save-every K] [--log-save] [--raw-period INDEX] [--cycles N]\n"
    "         [--stop-after SECONDS] [--timeout SECONDS] [--quiet]\n"
    "         [--serve [ADDRESS:]PORT [--serve-token-file FILE]]";
constexpr const char* kResumeUsage =
    "usage: rod-run resume [--timeout SECONDS] [--quiet] [--port PORT]\n"
    "         [--serve [ADDRESS:]PORT [--serve-token-file FILE]]\n"
    "  (--port: a virtual instrument listening elsewhere than on 5003)";

struct TestOptions {
  std::string address;
  std::uint16_t port = 0;
  std::string program, results, object;
  bool cycleFile = false;
  int clkRows = 0;        // ComboBCLK: 0 every step, 1 per cycle
  int timeFormat = 0;     // ComboB_TmFrmt: s, min, h, d, hms
  std::string saveEvery;  // ComboB_HdClk item text; empty: as the form has it
  bool logSave = false;
  int rawPeriod = -1;  // ComboB_Ch1RAWPrd item index; -1: as the form has it
  std::string cycles;  // Edit_Ch1ClkSt; empty: the program file's
  std::int64_t stopAfter = 0, timeout = 0;
  bool quiet = false;
  // For crash tests: the process kills itself right after the Nth results line of a kind
  // ("row:N", "step:N", "cycle:N") written since it started.
  std::string killAt;
};

int Usage(const std::string& problem, const char* usage = kUsage) {
  std::fprintf(stderr, "rod-run %s: %s\n%s\n", usage == kUsage ? "test" : "resume", problem.c_str(),
               usage);
  return 2;
}

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

// Parses the options; returns 0 when they are whole, else the exit code of a usage error.
int Parse(const std::vector<std::string>& args, TestOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto seconds = [&](std::int64_t& out) {
      std::string text;
      if (!value(text)) return false;
      const auto n = ParseInteger(text);
      if (!n || *n <= 0) return false;
      out = *n;
      return true;
    };
    std::string text;
    if (a == "--program") {
      if (!value(o.program)) return Usage("--program needs a file");
    } else if (a == "--results") {
      if (!value(o.results)) return Usage("--results needs a file");
    } else if (a == "--object") {
      if (!value(o.object)) return Usage("--object needs a name");
    } else if (a == "--cycle-file") {
      o.cycleFile = true;
    } else if (a == "--log-save") {
      o.logSave = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--clk-rows") {
      if (!value(text) || (text != "step" && text != "cycle"))
        return Usage("--clk-rows is step or cycle");
      o.clkRows = text == "cycle" ? 1 : 0;
    } else if (a == "--time-format") {
      const std::vector<std::string> formats = {"s", "min", "h", "d", "hms"};
      if (!value(text) || IndexOf(formats, text) < 0)
        return Usage("--time-format is s, min, h, d or hms");
      o.timeFormat = IndexOf(formats, text);
    } else if (a == "--save-every") {
      if (!value(o.saveEvery)) return Usage("--save-every needs a number of cycles");
    } else if (a == "--raw-period") {
      const auto n = value(text) ? ParseInteger(text) : std::nullopt;
      if (!n || *n < 0 || *n > 15) return Usage("--raw-period is an index from 0 to 15");
      o.rawPeriod = static_cast<int>(*n);
    } else if (a == "--cycles") {
      if (!value(o.cycles)) return Usage("--cycles needs a number");
    } else if (a == "--stop-after") {
      if (!seconds(o.stopAfter)) return Usage("--stop-after takes whole seconds above 0");
    } else if (a == "--timeout") {
      if (!seconds(o.timeout)) return Usage("--timeout takes whole seconds above 0");
    } else if (a == "--kill-at") {
      if (!value(o.killAt)) return Usage("--kill-at needs row:N, step:N or cycle:N");
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (o.address.empty()) {
      if (!platform::SplitAddress(a, o.address, o.port))
        return Usage("the address is ADDRESS or ADDRESS:PORT");
    } else {
      return Usage("one address only");
    }
  }
  if (o.address.empty()) return Usage("the instrument's address is missing");
  if (o.program.empty() || o.results.empty() || o.object.empty())
    return Usage("--program, --results and --object are needed");
  return 0;
}

class TestRun {
 public:
  explicit TestRun(const TestOptions& o)
      : o_(o), mw_(host_), loop_(mw_, [this](const app::Message& m) { Tell(m); }) {
    host_.Redirect().port = o.port;
  }

  int Run() {
    const int code = RunTest();
    loop_.Event(app::FormClose);  // the settings keep the test for a resume
    return code;
  }

  int Resume() {
    loop_.Event([](app::MainWindow& w) { app::StartUp(w); });
    const int code = FollowSavedTest();
    loop_.Event(app::FormClose);
    return code;
  }

 private:
  int FollowSavedTest() {
    if (!ArmKill()) return 2;
    if (mw_.run.rawFile.name.empty()) {
      Say("  rod-run resume: the settings of this directory name no results files.");
      return 1;
    }
    Say("  Продолжение теста: " + mw_.run.rawFile.name);
    // Connected as the window connects: by itself when so saved, else as by "Подключиться".
    if (!mw_.form.CheckBoxAutoConnect.checked) loop_.Event(&link::BConnectClick);
    const bool ended =
        Wait([&] { return mw_.run.rawFile.name.empty(); }, "the end of the test", true);
    Progress(true);
    if (!ended) return 1;
    Say("  Файлы результатов закрыты.");
    return 0;
  }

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
    mw_.run.afterResultsLine = [event = kinds.at(kind), left = n](engine::ResultsEvent e) mutable {
      if (e == event && --left == 0) platform::KillThisProcess();
    };
    return true;
  }

  int RunTest() {
    if (!ArmKill()) return 2;
    loop_.Event([](app::MainWindow& w) { app::StartUp(w); });
    failed_ = false;  // a first run in a directory has no settings file yet
    // Automatic reconnection on, so a dropped link comes back by itself.
    loop_.Event([&](app::MainWindow& w) {
      w.form.Edit_Server_IP.text = o_.address;
      w.form.CheckBoxAutoConnect.checked = true;
      link::CheckBoxAutoConnectClick(w);
    });
    Say("  Подключение к " + o_.address + " ...");
    if (!Wait([&] { return mw_.form.B_PrgLoadCh1.enabled && mw_.form.B_Ch1File.enabled; },
              "the instrument to be connected, idle and empty"))
      return 1;

    host_.openAnswers.push_back(o_.program);
    loop_.Event(&program::B_PrgLoadCh1Click);
    if (failed_) return 1;
    if (!SetSavingControls()) return 1;
    host_.saveAnswers.push_back(o_.results);
    loop_.Event(&engine::B_Ch1FileClick);
    if (!Wait([&] { return mw_.form.B_Ch1Start.enabled; }, "\"Пуск\" to be enabled")) {
      ReportWhyNotReady();
      return 1;
    }
    loop_.Event(&engine::B_Ch1StartClick);
    start_ = std::chrono::steady_clock::now();
    Say("  Пуск: " + o_.program + " -> " + o_.results);

    bool stopped = false;
    const bool ended = Wait(
        [&] {
          if (!stopped && o_.stopAfter > 0 && Elapsed() >= o_.stopAfter &&
              mw_.form.B_Ch1Stop.enabled) {
            loop_.Event(&engine::B_Ch1StopClick);
            Say("  Стоп после " + IntText(o_.stopAfter) + " с");
            stopped = true;
          }
          return mw_.run.rawFile.name.empty();  // the end of the test closes the files
        },
        "the end of the test", true);
    Progress(true);
    // Attempts apart: while the network is down every reconnection tick is one.
    Say("  Связь: соединений " +
        IntText(static_cast<std::int64_t>(host_.Redirect().ConnectionsMade())) + ", попыток " +
        IntText(static_cast<std::int64_t>(host_.Socket().ConnectionNumber())) +
        ", кадров данных принято " +
        IntText(static_cast<std::int64_t>(mw_.link.receive.confirmedFrames)));
    if (!ended) return 1;
    Say("  Файлы результатов закрыты.");
    return 0;
  }

  std::int64_t Elapsed() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                            start_)
        .count();
  }

  void Say(const std::string& text) {
    if (progressShown_) std::printf("\n");
    progressShown_ = false;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }

  // A message of the core, printed as said; a failure fails the step that raised it.
  void Tell(const app::Message& m) {
    Say(m.text);
    if (m.kind == app::MessageKind::kFailure) failed_ = true;
  }

  // Runs the loop until `done`, printing progress once a second while following the test.
  bool Wait(const std::function<bool()>& done, const char* what, bool following = false) {
    const auto begin = std::chrono::steady_clock::now();
    for (;;) {
      if (loop_.RunUntil([&] { return done() || gInterrupted; }, std::chrono::seconds(1))) {
        if (gInterrupted) {
          Say("  Прервано (the instrument goes on; run again to follow it).");
          return false;
        }
        return true;
      }
      if (following) Progress(false);
      const auto waited = std::chrono::steady_clock::now() - begin;
      const std::int64_t limit = o_.timeout > 0 ? o_.timeout : (following ? 0 : 60);
      if (limit > 0 && waited >= std::chrono::seconds(limit)) {
        Say(std::string("  rod-run: gave up waiting for ") + what);
        return false;
      }
    }
  }

  void Progress(bool last) {
    if (o_.quiet) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    drain_.Sample(seconds, mw_.run.pointsTaken);
    ProgressState s;
    s.cycles = mw_.program.steps.Cycles;
    if (mw_.run.pointsTaken > 0) s.lastCycle = mw_.run.intake.previousCycle;
    s.taken = mw_.run.pointsTaken;
    s.inInstrument = mw_.link.status.storedRecords;
    s.drainRate = drain_.Rate();
    s.elapsedSeconds = Elapsed();
    s.connected = mw_.link.connection.connected;
    const std::string line = ProgressLine(s);
    const bool terminal = platform::StdoutIsTerminal();
    if (terminal) {
      std::printf("\r%s\033[K", line.c_str());
      progressShown_ = !last;
      if (last) std::printf("\n");
    } else {
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }

  bool SetSavingControls() {
    ui::Form& f = mw_.form;
    f.Edit_ObjName.text = o_.object;
    f.CheckB_Ch1ResF.checked = o_.cycleFile;
    f.ComboBCLK.itemIndex = o_.clkRows;
    f.ComboB_TmFrmt.itemIndex = o_.timeFormat;
    f.CheckB_RSvLg.checked = o_.logSave;
    if (!o_.saveEvery.empty()) {
      const int index = IndexOf(f.ComboB_HdClk.items, o_.saveEvery);
      if (index < 0) {
        std::string items;
        for (const auto& item : f.ComboB_HdClk.items)
          items += " " + item;
        Say("  rod-run: --save-every is one of" + items);
        return false;
      }
      f.ComboB_HdClk.itemIndex = index;
    }
    if (o_.rawPeriod >= 0) f.ComboB_Ch1RAWPrd.itemIndex = o_.rawPeriod;
    if (!o_.cycles.empty()) f.Edit_Ch1ClkSt.text = o_.cycles;
    return true;
  }

  void ReportWhyNotReady() {
    for (std::size_t i = 0; i < mw_.form.StepRows.size(); ++i) {
      const ui::StepRowControls& r = mw_.form.StepRows[i];
      for (const ui::Edit* e : {&r.EditVl, &r.EditPrm1, &r.EditPrm2})
        if (e->visible && e->font == ui::kRed)
          Say("  rod-run: step row " + IntText(static_cast<std::int64_t>(i + 1)) +
              " has a wrong entry: \"" + e->text + "\"");
    }
    if (mw_.form.Edit_Ch1ClkSt.font == ui::kRed)
      Say("  rod-run: wrong cycle count \"" + mw_.form.Edit_Ch1ClkSt.text + "\"");
  }

  TestOptions o_;
  CliHost host_;
  app::MainWindow mw_;
  RealtimeLoop loop_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool failed_ = false;
  bool progressShown_ = false;
  DrainMeter drain_;
};

}  // namespace

int RunTest(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("%s\n", kUsage);
      return 0;
    }
  std::vector<std::string> rest = args;
  status_page::ServeOptions serve;
  std::string error;
  if (!status_page::TakeServeOptions(rest, serve, error)) return Usage(error);
  TestOptions options;
  if (const int code = Parse(rest, options)) return code;
  const auto server = status_page::StartServing(serve, stdout, error);
  if (serve.enabled && !server) return Usage(error);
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
      if (a == "--kill-at") {
        o.killAt = v;
      } else if (!n || *n <= 0 || (a == "--port" && *n > 65535)) {
        return Usage(a + " takes a whole number above 0", kResumeUsage);
      } else if (a == "--port") {
        o.port = static_cast<std::uint16_t>(*n);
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
  TestRun run(o);
  return run.Resume();
}

}  // namespace rod::cli

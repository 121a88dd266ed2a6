// rod-run monitor ADDRESS[:PORT] [--seconds N]: connects as the operator's "Подключиться" does and
// prints, once a second, what the control panel and the memory group show.

#include <csignal>
#include <cstdio>

#include "app/shell.h"
#include "base/number_text.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/realtime_loop.h"
#include "device_link/connection.h"

namespace rod::cli {

namespace {

// Set only by OnSignal. Because it is a volatile sig_atomic_t, the loop's check sees the handler's
// write.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
  gStop = 1;
}

// Builds the line from the same form labels the window shows, so the monitor prints what an
// operator would read, together with the link state.
std::string StatusLine(const app::MainWindow& mw, std::int64_t seconds) {
  const ui::Form& f = mw.form;
  std::string line = "[" + PadLeft(IntText(seconds), 5) + " s] ";
  line += mw.link.connection.connected ? "связь есть" : "НЕТ СВЯЗИ";
  line += " | Режим: " + f.LabelCh1Mode.caption;
  line += " | Цикл: " + f.LabelCh1ClkNm.caption;
  line += " | Напряжение:" + f.LabelCh1U.caption;
  line += " | " + f.LabelICh1.caption + f.LabelCh1I.caption;
  line += " | ESR:" + f.LabelCh1ESR.caption;
  line += " | Записей: " + f.LabelEEKpCnt.caption + " (" + f.LabelEEKpCntPnt.caption + " %)";
  line += " | Заполнение >50%: " + f.LabelFLASHKp80Pnt.caption;
  line += " | Переполнение: " + f.LabelFLASHKpOvf.caption;
  line += " | Переполнение буфера: " + f.LabelFLASHKpBftOvf.caption;
  line += " | Состояние памяти: " + f.LabelFLASHAl.caption;
  return line;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "rod-run monitor: %s\nusage: rod-run monitor ADDRESS[:PORT] [--seconds N]\n",
               problem);
  return 2;
}

}  // namespace

int RunMonitor(const std::vector<std::string>& args) {
  std::string address;
  std::int64_t seconds = 0;  // 0: until interrupted
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seconds") {
      if (i + 1 >= args.size()) return Usage("--seconds needs a number");
      const auto n = ParseInteger(args[++i]);
      // Zero and negative values are refused, so seconds == 0 keeps its meaning of running until
      // interrupted.
      if (!n || *n <= 0) return Usage("--seconds takes a whole number of seconds above 0");
      seconds = *n;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(("unknown option " + args[i]).c_str());
    } else if (address.empty()) {
      address = args[i];
    } else {
      return Usage("one address only");
    }
  }
  if (address.empty()) return Usage("the instrument's address is missing");
  std::uint16_t port = 0;
  // SplitAddress rewrites address in place to its host part and fills port.
  if (!platform::SplitAddress(address, address, port))
    return Usage("the address is ADDRESS or ADDRESS:PORT");

  // The handlers are installed before the loop starts, so Ctrl-C or SIGTERM only sets gStop. The
  // wait then ends, and the process returns 0 instead of being killed.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  CliHost host;
  // The port is set on the redirecting socket before the connect event, which is the first to use
  // it.
  host.Redirect().port = port;
  app::MainWindow mw(host);
  app::StartUp(mw, app::SettingsFile::kIgnore);  // only watches: no settings
  mw.link.observeOnly = true;                    // a monitor must not drain the instrument's memory
  RealtimeLoop loop(mw, [](const app::Message& m) { std::printf("%s\n", m.text.c_str()); });
  // The connect runs as an operator event, so any message it raises is printed at once through the
  // loop's printer.
  loop.Event([&](app::MainWindow& w) {
    w.form.Edit_Server_IP.text = address;
    link::BConnectClick(w);
  });
  // elapsed counts from 1. With --seconds 3, there are three one-second waits and three status
  // lines, stamped 1, 2 and 3.
  for (std::int64_t elapsed = 1; seconds == 0 || elapsed <= seconds; ++elapsed) {
    loop.RunUntil([] { return gStop != 0; }, std::chrono::seconds(1));
    // An interrupt breaks out before the status line, so a partial second prints nothing and the
    // exit code is still 0.
    if (gStop) break;
    std::printf("%s\n", StatusLine(mw, elapsed).c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace rod::cli

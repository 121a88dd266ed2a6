// rod: the operator's window.

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "alerts/alert_events.h"
#include "alerts/on_event_option.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "platform/console.h"
#include "qt/demo_operator.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "qt/script_window.h"
#include "qt/window_style.h"
#include "status_page/server.h"

namespace {

// Printed for --help and after any argument error, which exits with code 2.
constexpr const char* kUsage =
    "usage: rod [--connect ADDRESS[:PORT] [--program P.prg] [--results R.txt] [--object NAME]\n"
    "           [--cycles N] [--raw-period INDEX] [--start]]\n"
    "           [--screenshot FILE | --screenshots DIR] [--quit-after SECONDS]\n"
    "           [--on-event COMMAND]\n"
    "           [--serve [ADDRESS:]PORT [--serve-token-file FILE]]\n"
    "       rod --script FILE\n"
    "The operator's window of the ZEMBA analyzer. Without options it starts as the operator\n"
    "knows it; the options act as the operator would at start, for demonstrations and training.\n"
    "  --connect ADDRESS[:PORT]  type the address and connect automatically (a port other than\n"
    "                            5003 is for a virtual instrument)\n"
    "  --program P.prg           once connected, idle and empty: load the program file\n"
    "  --results R.txt           choose the results file (with the cycle file)\n"
    "  --object NAME             the object's name\n"
    "  --cycles N                the cycle count\n"
    "  --raw-period INDEX        the RAW period by its position in the list, 0..15\n"
    "  --start                   press \"Пуск\" as soon as it is enabled (needs --program,\n"
    "                            --results and --object)\n"
    "  --screenshot FILE         save a picture of the window ...\n"
    "  --screenshots DIR         ... or of each page into DIR\n"
    "  --quit-after SECONDS      ... and close the window after that many seconds\n"
    "  --on-event COMMAND        run COMMAND (split as a shell would, but run without one) on\n"
    "                            every alert: the test ended or stopped, the link lost or\n"
    "                            back, a results file unwritable or writable again, the\n"
    "                            instrument's memory overflow, a failure message (see README)\n"
    "  --script FILE             run an operator script in the window and print what it shows\n"
    "                            (QT_QPA_PLATFORM=offscreen: without a display)\n"
    "  --serve [ADDRESS:]PORT    serve the status page and its API on ADDRESS (127.0.0.1) and\n"
    "                            PORT; on any other address than 127.0.0.1 with an access token\n"
    "  --serve-token-file FILE   the access token (its first line) instead of a random one\n"
    "  --help                    this text\n"
    "Environment: ROD_CONFIG_DIR, the folder of the calibration access code (/etc/rod).\n";

}  // namespace

int main(int argc, char** argv) {
  // Before the application object, which needs a display.
  for (int i = 1; i < argc; ++i) {
    // The scan covers every position, so help wins even after other options and no other option is
    // parsed first.
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Dodurivova ROD");
  QApplication::setApplicationDisplayName("Dodurivova ROD");
  // Qt adopts the user's locale for the C library; numbers here are always written with ".".
  std::setlocale(LC_NUMERIC, "C");
  // The style is applied before any widget is built, so every window and dialog gets it.
  rod::qt::ApplyWindowStyle(application);

  // UTF-8 arguments on every system: Windows hands argv over in its 8-bit code page, which
  // loses names in Cyrillic.
  const std::vector<std::string> all = rod::platform::Utf8Arguments(argc, argv);
  // Drops the program name, the first element; the empty check keeps begin() + 1 from passing the
  // end.
  std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  rod::status_page::ServeOptions serve;
  std::string serveError;
  // The serve options are read first; a bad one prints its message and the usage to stderr and
  // exits with 2 before any window exists.
  if (!rod::status_page::TakeServeOptions(args, serve, serveError)) {
    std::fprintf(stderr, "rod: %s\n%s", serveError.c_str(), kUsage);
    return 2;
  }
  // Script mode is chosen only when --script is the first remaining argument, and then exactly one
  // file must follow.
  if (!args.empty() && args[0] == "--script") {
    // The console is attached and switched to UTF-8 before anything is printed, so the script's
    // output reaches the caller's terminal.
    rod::platform::UseCallersConsole();
    rod::platform::UseUtf8Output();
    if (args.size() != 2) {
      std::fprintf(stderr, "usage: rod --script FILE\n");
      return 2;
    }
    try {
      // The script's own exit code becomes the process's; an exception becomes exit code 1 with
      // its text on stderr.
      return rod::qt::RunScriptWindow(args[1]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rod: %s\n", e.what());
      return 1;
    }
  }

  // Options only for demonstrations: an operator's first actions, scripted.
  rod::qt::DemoOptions demo;
  std::string error;
  // A non-empty error means the --on-event option was malformed; the same exit code 2 as other
  // argument errors.
  const rod::alerts::OnEventOption onEvent = rod::alerts::TakeOnEventOption(args);
  if (!onEvent.error.empty()) {
    std::fprintf(stderr, "rod: %s\n%s", onEvent.error.c_str(), kUsage);
    return 2;
  }
  if (!rod::qt::ParseDemoOptions(args, demo, error)) {
    std::fprintf(stderr, "rod: %s\n%s", error.c_str(), kUsage);
    return 2;
  }

  // Any exception during start-up or the event loop is shown in a critical box and ends with code
  // 1.
  try {
    // Declared before the model built on it, so locals are destroyed in reverse and the model goes
    // first.
    rod::qt::QtHost host;
    rod::app::MainWindow mw(host);
    // Start-up runs before alerts and the status server are attached, so both see the model
    // already started.
    rod::app::StartUp(mw);
    if (!onEvent.command.empty()) rod::alerts::EnableAlerts(mw, onEvent.command);
    // The URL (with its token) goes to the console the window was started from.
    if (serve.enabled) rod::platform::UseCallersConsole();
    // Called whatever serve.enabled says; a missing server counts as an error only when serving
    // was asked for.
    const auto server = rod::status_page::StartServing(serve, stdout, serveError);
    if (serve.enabled && !server) {
      std::fprintf(stderr, "rod: %s\n", serveError.c_str());
      return 2;
    }
    // The window is built after start-up, and made the dialog parent so dialogs and text measuring
    // use it.
    rod::qt::FormWindow window(mw);
    host.SetDialogParent(&window);
    rod::qt::CentreOnScreen(window);
    // Synced before show() so the first frame already matches the model.
    window.SyncAll();
    window.show();
    // A local, so the scripted demo lives exactly as long as the event loop runs.
    rod::qt::DemoOperator demoOperator(demo, window, host, mw);
    return application.exec();
  } catch (const std::exception& e) {
    // No parent: the window may not exist yet when the exception was thrown.
    QMessageBox::critical(nullptr, "Dodurivova ROD", QString::fromUtf8(e.what()));
    return 1;
  }
}

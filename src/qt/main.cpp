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

#include "app/main_window.h"
#include "app/shell.h"
#include "platform/console.h"
#include "qt/demo_operator.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "qt/script_window.h"
#include "qt/window_style.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Dodurivova ROD");
  QApplication::setApplicationDisplayName("Dodurivova ROD");
  // Qt adopts the user's locale for the C library; numbers here are always written with ".".
  std::setlocale(LC_NUMERIC, "C");
  rod::qt::ApplyWindowStyle(application);

  // UTF-8 arguments on every system: Windows hands argv over in its 8-bit code page, which
  // loses names in Cyrillic.
  const std::vector<std::string> all = rod::platform::Utf8Arguments(argc, argv);
  const std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  if (!args.empty() && args[0] == "--script") {
    rod::platform::UseCallersConsole();
    rod::platform::UseUtf8Output();
    if (args.size() != 2) {
      std::fprintf(stderr, "usage: rod --script FILE\n");
      return 2;
    }
    try {
      return rod::qt::RunScriptWindow(args[1]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rod: %s\n", e.what());
      return 1;
    }
  }

  // Options only for demonstrations: an operator's first actions, scripted.
  rod::qt::DemoOptions demo;
  std::string error;
  if (!rod::qt::ParseDemoOptions(args, demo, error)) {
    std::fprintf(
        stderr,
        "rod: %s\nusage: rod [--connect ADDRESS[:PORT] [--program P.prg] [--results "
        "R.txt] [--object NAME] [--cycles N] [--raw-period INDEX] [--start]] [--screenshot "
        "FILE | --screenshots DIR --quit-after SECONDS]\n       rod --script FILE\n",
        error.c_str());
    return 2;
  }

  try {
    rod::qt::QtHost host;
    rod::app::MainWindow mw(host);
    rod::app::StartUp(mw);
    rod::qt::FormWindow window(mw);
    host.SetDialogParent(&window);
    rod::qt::CentreOnScreen(window);
    window.SyncAll();
    window.show();
    rod::qt::DemoOperator demoOperator(demo, window, host, mw);
    return application.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Dodurivova ROD", QString::fromUtf8(e.what()));
    return 1;
  }
}

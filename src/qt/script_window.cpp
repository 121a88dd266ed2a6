#include "qt/script_window.h"

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/shell.h"
#include "qt/form_window.h"
#include "qt/qt_host.h"
#include "qt/window_front_end.h"
#include "qt/window_style.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace rod::qt {

namespace {

// Only a flag is set in the handler; the window is closed later from the polling timer on the GUI
// thread, where touching widgets is allowed.
volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
  gInterrupted = 1;
}

constexpr auto& Out = script::PrintToStdout;
constexpr auto& Err = script::PrintToStderr;

}  // namespace

int RunScriptWindow(const std::string& path) {
  std::vector<script::Command> commands;
  // A non-zero code from loading is returned before any window exists.
  if (const int code = script::LoadScript(path, commands, &Err)) return code;

  QtHost qtHost;
  script::ScriptHost host(qtHost, &Out);
  app::MainWindow mw(host);
  app::StartUp(mw);
  FormWindow window(mw);
  qtHost.SetDialogParent(&window);
  window.PrintMessagesTo([](const std::string& text) { Out("message: " + text); });
  CentreOnScreen(window);
  window.SyncAll();
  window.show();

  // Ctrl-C closes the window as the operator would, so the script ends and the close runs.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  QTimer interrupt;
  QObject::connect(&interrupt, &QTimer::timeout, &window, [&window] {
    if (gInterrupted && window.isVisible()) window.close();
  });
  // The flag is polled every 100 ms, so a Ctrl-C closes the window within about a tenth of a
  // second.
  interrupt.start(100);

  WindowFrontEnd frontEnd(window, qtHost);
  int code = 0;
  // Zero delay defers the interpreter until exec() is running; afterwards the window is closed and
  // the loop quit, so exec() returns and the script's code becomes the exit code.
  QTimer::singleShot(0, &window, [&] {
    code = script::Interpreter(mw, host, frontEnd, &Out, &Err, path).Run(commands);
    if (window.isVisible()) window.close();
    QApplication::quit();
  });
  QApplication::exec();
  return code;
}

}  // namespace rod::qt

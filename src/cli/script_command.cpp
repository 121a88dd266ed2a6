// rod-run script FILE: the window's start, an operator script, the window's close; no window.

#include <csignal>
#include <cstdio>

#include "app/shell.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/loop_front_end.h"
#include "cli/realtime_loop.h"
#include "script/interpreter.h"
#include "script/script_file.h"

namespace rod::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
  gInterrupted = 1;
}

constexpr auto& Out = script::PrintToStdout;
constexpr auto& Err = script::PrintToStderr;

}  // namespace

int RunScript(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
    Err("usage: rod-run script FILE");
    return 2;
  }
  std::vector<script::Command> commands;
  if (const int code = script::LoadScript(args[0], commands, &Err)) return code;

  // Ctrl-C ends the script, and the window still closes as usual.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  CliHost cliHost;
  script::ScriptHost host(cliHost, &Out);
  app::MainWindow mw(host);
  RealtimeLoop loop(mw, [](const app::Message& m) { Out("message: " + m.text); });
  LoopFrontEnd frontEnd(loop, cliHost, gInterrupted);
  // As the window starts: the start-up sequence, then the window is shown and activated.
  app::StartUp(mw);
  loop.Event(&app::FormActivate);
  const int code = script::Interpreter(mw, host, frontEnd, &Out, &Err, args[0]).Run(commands);
  loop.Event(&app::FormClose);
  return code;
}

}  // namespace rod::cli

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
#include "status_page/server.h"

namespace rod::cli {

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
  gInterrupted = 1;
}

constexpr auto& Out = script::PrintToStdout;
constexpr auto& Err = script::PrintToStderr;

}  // namespace

int RunScript(const std::vector<std::string>& all) {
  std::vector<std::string> args = all;
  status_page::ServeOptions serve;
  std::string error;
  if (!status_page::TakeServeOptions(args, serve, error) || args.size() != 1 || args[0].empty() ||
      args[0][0] == '-') {
    Err("usage: rod-run script FILE [--serve [ADDRESS:]PORT [--serve-token-file FILE]]");
    return 2;
  }
  std::vector<script::Command> commands;
  if (const int code = script::LoadScript(args[0], commands, &Err)) return code;

  // Ctrl-C ends the script, and the window still closes as usual.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const auto server = status_page::StartServing(serve, stdout, error);
  if (serve.enabled && !server) {
    Err("rod-run script: " + error);
    return 2;
  }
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

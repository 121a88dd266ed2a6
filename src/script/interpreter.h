#pragma once
// The interpreter of operator scripts: drives the MainWindow as an operator does (typing,
// choosing, ticking, clicking, answering dialogs, waiting) and prints the state of controls.
// The front end (the window or rod-run) runs the handlers and lets time pass.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "script/printed_state.h"
#include "script/script_host.h"
#include "script/script_parser.h"

namespace rod::script {

// What a front end does for the interpreter.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Runs an operator's event (the input is written into the controls inside `handler`), then
  // brings the window, the timers and the messages up to date, as after a click.
  virtual void Event(const std::function<void(app::MainWindow&)>& handler) = 0;
  // Lets time pass with the timers, the link and the redraws running until `done` holds
  // (asked before and after every handler) or `limit` has passed. True when `done` held.
  virtual bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) = 0;
  // The port the instrument's address is reached on (0: the instrument's own).
  virtual void SetInstrumentPort(std::uint16_t port) = 0;
  // Why the script cannot go on (the window was closed, the run interrupted), or empty.
  virtual std::string Stopped() const { return {}; }
};

class Interpreter {
 public:
  // `print` takes what the script prints (standard output), `error` why a line failed
  // (standard error); `scriptName` prefixes the line numbers of errors.
  Interpreter(app::MainWindow& mw, ScriptHost& host, FrontEnd& frontEnd, LinePrinter print,
              LinePrinter error, std::string scriptName);

  // Runs the commands in order until one fails or "close" ends the script. Returns 0 when
  // every line ran, 1 when a line failed. Closing the window is the front end's.
  int Run(const std::vector<Command>& commands);

 private:
  // Empty when the line was done, else why it failed.
  std::string Execute(const Command& c);
  std::string Type(const Command& c);
  std::string Set(const Command& c);
  std::string Select(const Command& c);
  std::string Check(const Command& c);
  std::string Click(const Command& c);
  std::string Page(const Command& c);
  std::string Connect(const Command& c);
  std::string Until(const Command& c);
  std::string Print(const Command& c);
  // The printed state of a control or of the main window; nothing for an unknown name.
  std::optional<PrintedControl> Printed(const std::string& name, bool withContent) const;

  app::MainWindow& mw_;
  ScriptHost& host_;
  FrontEnd& frontEnd_;
  LinePrinter print_, error_;
  std::string scriptName_;
};

}  // namespace rod::script

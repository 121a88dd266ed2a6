#pragma once
// The operator's sequence at the start of a test, written once for every front end that acts
// it out (rod-run test, rod --connect ... --start, the demo): connect with automatic
// reconnection, wait until the instrument is connected, idle and empty, load the program, set
// the saving controls, choose the results file, and press "Пуск" once it is enabled. Each
// step runs the handler of the event table, as a script's click does.

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "app/main_window.h"
#include "script/interpreter.h"
#include "script/operator_options.h"

namespace rod::script {

enum class SequenceOutcome {
  kStarted,           // "Пуск" was pressed
  kPrepared,          // all done up to "Пуск", which was not asked for
  kStopped,           // the front end stopped it (interrupted, the window closed)
  kNotIdle,           // the instrument was not connected, idle and empty in time
  kFailed,            // a failure message came up by the time the program was loaded
  kUnknownSaveEvery,  // --save-every is none of ComboB_HdClk's items
  kStartNotEnabled,   // "Пуск" was not enabled in time: some entry is wrong
};

// What the front end gives the sequence besides its FrontEnd.
struct SequenceParts {
  // The answers of the next open and save dialogs, taken in order by the front end's Host.
  std::deque<std::string>& openAnswers;
  std::deque<std::string>& saveAnswers;
  // How long to wait for the instrument and for "Пуск".
  std::chrono::milliseconds waitLimit;
  // Called once the connection is asked for, and once "Пуск" is pressed (may be empty).
  std::function<void()> connecting, started;
  bool start = true;  // press "Пуск" at the end
};

SequenceOutcome RunOperatorSequence(app::MainWindow& mw, FrontEnd& frontEnd,
                                    const OperatorOptions& o, const SequenceParts& parts);

}  // namespace rod::script

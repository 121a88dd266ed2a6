#pragma once
// Where the core's events meet the --on-event command: one call at each place an event
// happens. Each builds the event's variables from the window's state and hands them to the
// runner, which never makes the caller wait; without --on-event nothing runs, but the state
// of what would be told is kept all the same.

#include <string>
#include <vector>

namespace rod::app {
struct MainWindow;
}

namespace rod::alerts {

// The command (already split) runs from now on for every event.
void EnableAlerts(app::MainWindow& mw, std::vector<std::string> command);

// The instrument is idle and empty and the results files of a test that ran to its end are
// about to close (not after "Стоп": that was told when it was pressed).
void TestEnded(app::MainWindow& mw);
// "Стоп" was pressed during a test; the termination line is set.
void TestStopped(app::MainWindow& mw);
// The watchdog declares the link lost while it was up.
void LinkLost(app::MainWindow& mw);
// A valid frame has arrived and is about to be handled: the link is up (told only after a
// link-lost).
void LinkAlive(app::MainWindow& mw);
// A results file has been written to or tried: tells when lines stay held after a failed
// attempt, and when every such line has reached its file again.
void ResultsFilesTried(app::MainWindow& mw);
// A StatusFrame's memory flags were decoded: tells when the overflow flag comes up.
void MemoryFlagsRead(app::MainWindow& mw);
// A failure message was queued for the operator; the same text again within 10 minutes is not
// told again.
void FailureQueued(app::MainWindow& mw, const std::string& text);

}  // namespace rod::alerts

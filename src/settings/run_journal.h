#pragma once
// The run journal: what a restart needs to go on with a running test exactly where the
// results files stand, in "RunState.txt" beside the settings file.
//
// Rows reach the results files before the DataFrame they came from is acknowledged, so after
// a crash the instrument sends again every record whose frame was not acknowledged. The
// journal is written (replacing the old one in one rename) after each DataFrame that changed
// the run state and before its acknowledgement, and at every settings save. It holds the run
// engine's state in full precision (the step and cycle accumulators, the running ESR, the
// previous time and cycle, the PointRing, the save decision), the lines a results file has
// not taken yet, and the size of the results files at that moment. A restart takes the state back
// and cuts the files back to those sizes: whatever lies beyond was written for records that were
// never acknowledged, which the instrument sends again and which are then written again, the same,
// from the same state. Records that were acknowledged are in the restored PointRing and are
// recognised.

namespace rod::app {
struct MainWindow;
}

namespace rod::settings {

inline constexpr const char* kRunJournalFileName = "RunState.txt";
inline constexpr const char* kRunJournalWriteFailed =
    "  Файл состояния теста RunState.txt не удалось записать! После сбоя программы тест может "
    "продолжиться неверно.";

// Writes the journal for the current state (nothing before the settings were loaded). A
// failure is reported once until a write succeeds again, and the old journal is removed so
// that it can never be taken for the current one.
void WriteRunJournal(app::MainWindow& mw);

// At start-up, after the settings were loaded and before the results memos are reloaded:
// when the journal names the same results files as the settings, its state replaces the
// run-engine state of the settings and the results files are cut back to its sizes. True
// when it was applied.
bool RestoreRunJournal(app::MainWindow& mw);

}  // namespace rod::settings

#pragma once
// The run engine's record, kept by the MainWindow as `mw.run`: the point intake's state, the
// step and cycle results' state, the two results files, the save decision of the cycle in
// hand, the pending termination line, and the recovery file for records that arrive while no
// results files are set. The settings file saves and restores the parts marked so.

#include <cstdint>
#include <functional>
#include <string>

#include "run_engine/intake_rules.h"
#include "run_engine/results_file.h"
#include "run_engine/step_state.h"

namespace rod::engine {

// Records the instrument delivers while no results files are set. They are acknowledged (so
// the instrument's memory drains) only once they are on disk in a recovery file.
struct RecoveryState {
  std::string name;     // the recovery file in use; empty until the first such record
  PointRing ring;       // repeats of records already kept
  RunningEsr esr;       // the ESR column, as the RAW rows keep it
  StepState step;       // Q and E of the step in hand
  std::string lastRow;  // the last line written (the step separator before a step's first row)
  double previousTime = 0;
};

// A results line the intake has just written (crash tests stop the process at such moments).
enum class ResultsEvent { kRawRow, kStepRow, kCycleRow };

struct RunEngine {
  IntakeState intake;  // PointRing (cleared at start-up and test start), previous cycle (saved)
  StepState step;      // saved, apart from Q and E, which come back from the RAW lines
  CycleAccumulators cycle;      // saved
  ResultsFile rawFile;          // name saved: the RawFile of the cycle in hand
  ResultsFile cycleFile;        // name saved: the CycleFile, empty when none
  bool save = true;             // Save: the save decision for the cycle of the point in hand
  std::string terminationLine;  // saved: written and cleared at the end of the test
  RecoveryState recovery;
  // Points that became RAW rows since the application started (for progress displays).
  std::uint64_t pointsTaken = 0;
  std::uint64_t cyclesClosed = 0;                      // cycle ends since the application started
  std::function<void(ResultsEvent)> afterResultsLine;  // empty but in crash tests
  // Where recovery files and, as a last resort, the held lines of results files go: the
  // directory of the settings file. Empty: the working directory.
  std::string settingsDirectory;
};

}  // namespace rod::engine

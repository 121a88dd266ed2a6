#pragma once
// Records the instrument delivers while no results files are set (the operator has not chosen
// them, or cancelled the choice, while the instrument still holds a test's records). Rather
// than acknowledge and drop them, each is written as a RAW row to a recovery file in the
// settings directory, named after the moment it was started; only a record that is on disk
// is acknowledged, so when even that file cannot be written the instrument keeps its records.

#include <string>

#include "platform/local_time.h"
#include "run_engine/measurement_point.h"
#include "run_engine/run_state.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// "Recovery-2026-12-15_02-41-07.txt" for 15.12.2026 2:41:07.
std::string RecoveryFileName(const platform::DateTimeTexts& started);

// Writes the point to the recovery file (started, with its header, at the first point);
// a repeat of a point already kept is not written again. False when the file cannot be
// written: the point must then not be acknowledged.
bool KeepInRecovery(app::MainWindow& mw, const MeasurementPoint& point);

// Results files are set again: the next such record starts a new recovery file.
void EndRecovery(RecoveryState& recovery);

}  // namespace rod::engine

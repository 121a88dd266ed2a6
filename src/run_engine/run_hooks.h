#pragma once
// What the run engine needs of other subsystems: the settings file, the calibration wizard
// and the RAW viewer. Until each lands its call does nothing; the owner fills in the body in
// run_hooks.cpp.

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// Writes the settings file (file names, termination line and run state included).
void SaveSettingsNow(app::MainWindow& mw);

// The intake has taken a DataFrame and changed the run state: what a restart needs goes to
// disk before the frame is acknowledged, with the whole settings file when a cycle closed or
// the RawFile changed its name (a restart takes the file names from the settings).
void KeepRunState(app::MainWindow& mw, bool settingsChanged);

// True while the calibration wizard drives the instrument; "Стоп" then leaves no
// termination line.
bool CalibrationActive(const app::MainWindow& mw);
// "Стоп" also ends a calibration.
void EndCalibration(app::MainWindow& mw);

// A new results file choice resets the RAW viewer: its file name cleared, its cycle -1.
void ResetRawViewer(app::MainWindow& mw);

}  // namespace rod::engine

#pragma once
// "Пуск" and "Стоп". The program refresh enables them only when they make sense ("Пуск": a
// valid program, an object name and results files, the instrument connected, idle and
// empty; "Стоп": the instrument connected and not idle), so the handlers check nothing.

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// Writes the headers, saves the settings, clears the charts, sends the program with the start
// command and resets the intake and the step and cycle results.
void B_Ch1StartClick(app::MainWindow& mw);

// Leaves the termination line pending (unless a calibration is running, which it ends),
// sends the stop command and saves the settings. The files are closed once the instrument
// has delivered its records and is idle.
void B_Ch1StopClick(app::MainWindow& mw);

// What the run engine needs of the subsystems above it; app/wiring.cpp defines these.

// Writes the settings file (file names, termination line and run state included).
void SaveSettings(app::MainWindow& mw);

// Appends the run state to the run journal, the cheap way to make a taken frame durable while
// the settings file's contents stay as they are.
void WriteRunJournal(app::MainWindow& mw);

// A new results file choice resets the RAW viewer: its file name cleared, its cycle -1.
void ResetRawViewer(app::MainWindow& mw);

}  // namespace rod::engine

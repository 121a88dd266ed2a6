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

}  // namespace rod::engine

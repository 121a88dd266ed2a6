#pragma once
// The display tick.

namespace rod::app {
struct MainWindow;
}

namespace rod::display {

// The tick of TimerRdr (every 200 ms), and what a handler calls when its change must show at
// once: the one place where the window is brought up to date from the state, in a fixed
// order (caption, memory, calibration, rates, control panel, results memos, test program,
// both charts' settings, the RAW viewer and the cycle file controls).
void TimerRdrTimer(app::MainWindow& mw);

}  // namespace rod::display

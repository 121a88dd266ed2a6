#pragma once
// What the run engine hands to the two charts. The charge-discharge chart's buffer and the
// analysis chart have not landed yet: until they do these calls do nothing, and the chart
// work fills in their bodies (chart_handover.cpp) without touching the run engine.

#include <cstdint>

namespace rod::app {
struct MainWindow;
}

namespace rod::display {

// Every point the intake processes, in order: cycle, ModeCode, the running ESR (Ω), I (A),
// U (V) and the time since the step's start (s).
void ChartAddPoint(app::MainWindow& mw, std::uint32_t cycle, std::uint8_t mode, double esr,
                   float current, float voltage, float seconds);

// Empties the charge-discharge chart (a test starts).
void ChartClear(app::MainWindow& mw);

// Redraws the analysis chart now from the cycle memo (a test starts with an empty memo).
void AnalysisRedraw(app::MainWindow& mw);

}  // namespace rod::display

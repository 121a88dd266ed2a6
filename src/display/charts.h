#pragma once
// The charge-discharge chart (`ChartCHDCH`) and the analysis chart (`ChartAn`): what the run
// engine, the RAW viewer and the display tick call. The charts draw from their models in the
// MainWindow (`mw.chart`, `mw.analysis`) into the chart controls of the form.

#include <cstdint>

#include "display/chart_state.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::display {

// Offers one point to the buffer (cycle, ModeCode, the running ESR in Ω, I in A, U in V and
// the time since the step's start in s). A stored point arms the redraw timer.
void ChartAddPoint(app::MainWindow& mw, std::uint32_t cycle, std::uint8_t mode, double esr,
                   float current, float voltage, float seconds);

// Empties the buffer and both series and restores the buffer's start values.
void ChartClear(app::MainWindow& mw);

// Rebuilds both series from the buffer for the chosen chart kind; stops the redraw timer.
// A caller that fills `mw.chart.buffer` itself (the RAW viewer) calls this afterwards.
void ChartRedraw(app::MainWindow& mw);

// The display tick's step for the charge-discharge chart: scales from the ten edits, axes,
// titles, colours and markers; redraws at once when the chart kind has changed.
void ChartApplySettings(app::MainWindow& mw);

// Rebuilds the analysis chart from the cycle rows of Memo_Ch1ClkRz.
void AnalysisRedraw(app::MainWindow& mw);

// The display tick's step for the analysis chart: scales, titles, label visibility, colours.
void AnalysisApplySettings(app::MainWindow& mw);

// The buffer alone, without the window: true when the point was stored. ChartAddPoint is
// this plus the redraw request.
bool ChartBufferAdd(ChartBuffer& buffer, std::uint32_t cycle, std::uint8_t mode, double esr,
                    float current, float voltage, float seconds);
void ChartBufferClear(ChartBuffer& buffer);

}  // namespace rod::display

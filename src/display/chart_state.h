#pragma once
// The state of the two charts that outlives a handler: the charge-discharge chart's point
// buffer and the colours, chart kind and scales of both charts. The colours are settings:
// the settings file reads and writes them here; the chart kind and every scale text live in
// their controls.

#include <array>
#include <cstdint>
#include <vector>

#include "ui/controls.h"
#include "ui/form_charts.h"

namespace rod::display {

// One stored point of the charge-discharge chart. Time, U and I stay single precision, as
// the store test and the accumulated time are defined in it.
struct ChartPoint {
  float time = 0;     // s, continuous from the buffer's origin
  float voltage = 0;  // V
  float current = 0;  // A, signed
  double esr = 0;     // Ω, 0 when none
  std::uint8_t mode = 0;
  std::uint32_t cycle = 0;
};

inline constexpr std::size_t kChartCapacity = 5000;
// Larger than any real time stamp, so the first point's increment is its own time stamp.
inline constexpr float kNoTimeStamp = 3.0e38f;
inline constexpr float kStartTimeStep = 0.1f;

// At most 5000 points over the current and the previous cycle. `points.size()` is the count.
struct ChartBuffer {
  ChartBuffer() { points.reserve(kChartCapacity); }
  std::vector<ChartPoint> points;
  float accumulatedTime = 0;           // running time of the newest point offered
  float lastStoredTime = 0;            // time of the newest stored point
  float previousStamp = kNoTimeStamp;  // the last raw time stamp offered
  float minimumStep = kStartTimeStep;  // a point is stored only this much after the last one
};

struct ChartColours {
  ui::Colour u = ui::kChartUColour;
  ui::Colour i = ui::kChartIColour;
  ui::Colour p = ui::kChartPColour;
  ui::Colour r = ui::kChartRColour;
  ui::Colour esr = ui::kChartEsrColour;
  ui::Colour background = ui::kChartBackground;
  ui::Colour grid = ui::kChartGrid;
};

// The lower and upper limit of one quantity's scale, from its two edits.
struct ScalePair {
  double lower = 0, upper = 0;
};

// The quantities of the charge-discharge chart's scales, in the order of their edits.
enum ChartQuantity : int { kU = 0, kI, kP, kR, kEsr };

struct ChartState {
  ChartBuffer buffer;
  ChartColours colours;
  std::array<ScalePair, 5> scales{};  // by ChartQuantity
  int shownKind = -1;                 // the kind index at the last display tick
};

struct AnalysisColours {
  ui::Colour left = ui::kAnalysisLeftColour;
  ui::Colour right = ui::kAnalysisRightColour;
  ui::Colour background = ui::kChartBackground;
  ui::Colour grid = ui::kChartGrid;
};

// The scale pairs of the analysis chart, in the order of their edits.
enum AnalysisScale : int {
  kScaleEsr = 0,
  kScaleQ,
  kScaleE,
  kScaleC,
  kScaleIlk,
  kScaleEFq,
  kScaleEFe
};

struct AnalysisState {
  AnalysisColours colours;
  std::array<ScalePair, 7> scales{};  // by AnalysisScale
};

}  // namespace rod::display

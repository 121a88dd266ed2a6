#pragma once
// One cycle of a RAW results text as chart points: the rows of the cycle, thinned evenly to
// at most 4930 plus the first and last row of every step, on a time axis that runs on
// across the steps (each step's time restarts at 0 in the file).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rod::review {

inline constexpr std::size_t kEvenlySpacedRows = 4930;
inline constexpr std::size_t kMaxCyclePoints = 4998;

struct PlotPoint {
  float time = 0;  // s, continuous across the cycle's steps
  float u = 0;     // V
  float i = 0;     // A
  double esr = 0;  // Ω
  std::uint32_t cycle = 0;
};

struct CyclePlot {
  std::vector<PlotPoint> points;
  double accumulatedTime = 0;  // the time of the cycle's last usable row
};

// The thinning step j: the smallest j >= 1 with n / j (whole-number division) <= 4930.
std::size_t DecimationStep(std::size_t rows);

// The points of `cycle` in `lines` (a whole RAW results file). Nothing when no line belongs
// to the cycle, or no column header with a time title is found among the first 55 lines.
std::optional<CyclePlot> PlotRawCycle(const std::vector<std::string>& lines, std::int64_t cycle);

}  // namespace rod::review

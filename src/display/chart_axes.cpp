/*
 * Picks chart axis scales from two fixed tables of rows (threshold, label step, minor ticks), each
 * built once on first use: the first row whose threshold exceeds the value wins, and its threshold
 * becomes the axis maximum. TimeUnitFor chooses the unit that the time value is expressed in
 * before TimeAxisFor sees it.
 */
#include "display/chart_axes.h"

#include <vector>

namespace rod::display {

namespace {

struct Row {
  double threshold;  // also the axis maximum
  double labelStep;
  int minorTicks;
};

// Rows from `from` up to and including `to`; the whole-number steps used here add exactly, so
// AddRange(10, 20, 1, ...) gives 11 rows.
void AddRange(std::vector<Row>& rows, double from, double to, double by, double step, int minor) {
  for (double t = from; t <= to; t += by)
    rows.push_back({t, step, minor});
}

void AddValues(std::vector<Row>& rows, std::initializer_list<double> thresholds, double step,
               int minor) {
  for (double t : thresholds)
    rows.push_back({t, step, minor});
}

// Thresholds rise strictly, so the lookup's first match is the smallest maximum above x; the last
// one is 600.
std::vector<Row> TimeRows() {
  std::vector<Row> r;
  AddValues(r, {10}, 0.5, 3);
  AddValues(r, {11, 12, 13, 14, 15, 16}, 1, 4);
  AddValues(r, {17, 18, 19, 20, 22, 24}, 1, 3);
  AddValues(r, {26, 28, 30, 32, 34, 36}, 2, 4);
  AddValues(r, {38, 40, 42, 44, 46, 48}, 2, 3);
  AddValues(r, {50, 55, 60, 65, 70}, 5, 4);
  AddValues(r, {75, 80, 85, 90, 95, 100}, 5, 3);
  AddValues(r, {110, 120, 130, 140, 150, 160}, 10, 4);
  AddValues(r, {170, 180, 190, 200, 220, 240}, 10, 3);
  AddValues(r, {260, 280, 300, 320, 340, 360}, 20, 4);
  AddValues(r, {380, 400, 420, 440, 460, 480}, 20, 3);
  AddValues(r, {500, 550, 600}, 50, 4);
  return r;
}

std::vector<Row> CycleRows() {
  std::vector<Row> r;
  AddRange(r, 10, 20, 1, 1, 0);
  AddValues(r, {22, 24}, 1, 0);
  AddRange(r, 26, 48, 2, 2, 1);
  AddRange(r, 50, 100, 5, 5, 4);
  AddRange(r, 110, 200, 10, 10, 4);
  AddValues(r, {220, 240}, 10, 4);
  AddRange(r, 260, 480, 20, 20, 4);
  AddRange(r, 500, 1000, 50, 50, 4);
  AddRange(r, 1100, 2000, 100, 100, 4);
  AddValues(r, {2200, 2400}, 100, 4);
  AddRange(r, 2600, 4800, 200, 200, 4);
  AddRange(r, 5000, 10000, 500, 500, 4);
  AddRange(r, 11000, 20000, 1000, 1000, 4);
  AddValues(r, {22000, 24000}, 1000, 4);
  AddRange(r, 26000, 48000, 2000, 2000, 4);
  AddRange(r, 50000, 100000, 5000, 5000, 4);
  AddRange(r, 120000, 200000, 20000, 20000, 9);
  AddRange(r, 250000, 450000, 50000, 50000, 9);
  // From here on each decade repeats the same pattern, ten times larger.
  for (double scale = 1; scale <= 1000; scale *= 10) {
    AddRange(r, 500000 * scale, 1000000 * scale, 100000 * scale, 100000 * scale, 9);
    AddRange(r, 1200000 * scale, 2000000 * scale, 200000 * scale, 200000 * scale, 9);
    // The last decade stops at 4e9, leaving 4.5e9 to the fallback in CycleAxisFor.
    const double upper = scale == 1000 ? 4000000 * scale : 4500000 * scale;
    AddRange(r, 2500000 * scale, upper, 500000 * scale, 500000 * scale, 9);
  }
  return r;
}

}  // namespace

// Example: 7200 s is under 36000, so minutes with divisor 60; x = 120 then gets maximum 130,
// labels every 10 and 4 minor ticks.
TimeUnit TimeUnitFor(float seconds) {
  if (seconds < 600) return {1, "Время, с"};
  if (seconds < 36000) return {60, "Время, м"};
  if (seconds < 2160000) return {3600, "Время, ч"};
  return {86400, "Время, сут"};
}

// Strict comparison: x = 10 gets the 11 row, not the 10 row.
std::optional<AxisScale> TimeAxisFor(double x) {
  static const std::vector<Row> kRows = TimeRows();
  for (const Row& row : kRows)
    if (x < row.threshold) return AxisScale{row.threshold, row.labelStep, row.minorTicks};
  return std::nullopt;
}

AxisScale CycleAxisFor(std::uint64_t highestCycle) {
  static const std::vector<Row> kRows = CycleRows();
  const auto cycle = static_cast<double>(highestCycle);
  for (const Row& row : kRows)
    if (cycle < row.threshold) return {row.threshold, row.labelStep, row.minorTicks};
  // Cycles of 4e9 and more all get this one scale.
  return {4500000000.0, 500000000, 9};
}

}  // namespace rod::display

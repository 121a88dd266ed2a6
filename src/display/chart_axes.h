#pragma once
// The automatic scales of the two charts: the time unit and time axis of the
// charge-discharge chart, and the cycle axis of the analysis chart.

#include <cstdint>
#include <optional>

namespace rod::display {

struct AxisScale {
  double maximum = 0;  // the minimum is always 0
  double labelStep = 0;
  int minorTicks = 0;
  friend bool operator==(const AxisScale&, const AxisScale&) = default;
};

struct TimeUnit {
  double divisor = 1;  // seconds per unit
  const char* title = "";
};

// The unit for a chart whose newest point is `seconds` from its origin.
TimeUnit TimeUnitFor(float seconds);

// The time axis for a newest time of x units; nothing when x ≥ 600 (the axis keeps its
// previous scale).
std::optional<AxisScale> TimeAxisFor(double x);

// The cycle axis for the highest cycle number found.
AxisScale CycleAxisFor(std::uint64_t highestCycle);

}  // namespace rod::display

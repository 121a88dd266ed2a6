#pragma once
// The PointRing: the 528 most recently stored points, kept only to recognise a record the
// instrument delivers again. A linear scan per point: no index to keep consistent.

#include <array>
#include <cstdint>

#include "run_engine/measurement_point.h"

namespace rod::engine {

inline constexpr std::size_t kPointRingSize = 528;

// A stored point; the ESR pulse index is neither stored nor compared.
struct PointRingEntry {
  std::uint8_t mode = 0;
  std::uint32_t timeTicks = 0;
  std::uint32_t cycle = 0;
  double u = 0;
  double du = 0;
  double i = 0;
  std::uint8_t esrPeriodIndex = 0;
};

// All entries zero at start: a point with every field zero matches one.
struct PointRing {
  std::array<PointRingEntry, kPointRingSize> entries{};
  std::uint16_t writePosition = 0;  // 0..527
};

// True when an entry equals the point in all seven fields (doubles compared exactly).
bool PointRingHolds(const PointRing& ring, const MeasurementPoint& point);
// Stores the point at the write position, overwriting the oldest entry.
void PointRingStore(PointRing& ring, const MeasurementPoint& point);
void PointRingClear(PointRing& ring);

}  // namespace rod::engine

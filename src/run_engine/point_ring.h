#pragma once
// The PointRing: the 528 most recently stored points, kept only to recognise a record the
// instrument delivers again.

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

// Where to look for a point: the entries chained by a hash of their whole-number fields, so a
// point is compared with a few entries instead of all 528 (every point taken is looked for).
// Built from the entries at the first search and kept up by PointRingStore from then on.
struct PointRingIndex {
  static constexpr std::size_t kBuckets = 1024;
  static constexpr std::int16_t kNone = -1;
  bool built = false;
  std::array<std::int16_t, kBuckets> head{};
  std::array<std::int16_t, kPointRingSize> next{};
};

// All entries zero at start: a point with every field zero matches one. The journal writes
// `entries` and `writePosition` of a new ring directly; otherwise they change only through
// the functions below, which keep the index in step.
struct PointRing {
  std::array<PointRingEntry, kPointRingSize> entries{};
  std::uint16_t writePosition = 0;  // 0..527
  mutable PointRingIndex index;
};

// True when an entry equals the point in all seven fields (doubles compared exactly).
bool PointRingHolds(const PointRing& ring, const MeasurementPoint& point);
// Stores the point at the write position, overwriting the oldest entry.
void PointRingStore(PointRing& ring, const MeasurementPoint& point);
void PointRingClear(PointRing& ring);

}  // namespace rod::engine

#include "run_engine/point_ring.h"

namespace rod::engine {

namespace {

bool Same(const PointRingEntry& e, const MeasurementPoint& p) {
  return e.mode == p.mode && e.timeTicks == p.timeTicks && e.cycle == p.cycle && e.u == p.u &&
         e.du == p.du && e.i == p.i && e.esrPeriodIndex == p.esrPeriodIndex;
}

}  // namespace

bool PointRingHolds(const PointRing& ring, const MeasurementPoint& point) {
  for (const PointRingEntry& e : ring.entries)
    if (Same(e, point)) return true;
  return false;
}

void PointRingStore(PointRing& ring, const MeasurementPoint& point) {
  const std::size_t at = ring.writePosition % kPointRingSize;
  ring.entries[at] = PointRingEntry{point.mode, point.timeTicks, point.cycle,         point.u,
                                    point.du,   point.i,         point.esrPeriodIndex};
  ring.writePosition = static_cast<std::uint16_t>((at + 1) % kPointRingSize);
}

void PointRingClear(PointRing& ring) {
  ring = PointRing{};
}

}  // namespace rod::engine

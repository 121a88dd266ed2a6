/*
 * Recognises records delivered again: PointRingHolds looks a point up through a hash index built
 * from the entries at the first search, and PointRingStore overwrites the oldest slot, moving that
 * slot between chains so index and entries stay in agreement.
 */
#include "run_engine/point_ring.h"

namespace rod::engine {

namespace {

// esrPulseIndex is not compared, and == makes 0 equal -0.
bool Same(const PointRingEntry& e, const MeasurementPoint& p) {
  return e.mode == p.mode && e.timeTicks == p.timeTicks && e.cycle == p.cycle && e.u == p.u &&
         e.du == p.du && e.i == p.i && e.esrPeriodIndex == p.esrPeriodIndex;
}

// Only the whole-number fields: equal doubles may differ in their bits (0 and -0).
std::size_t Bucket(std::uint8_t mode, std::uint32_t timeTicks, std::uint32_t cycle) {
  std::uint64_t h = (static_cast<std::uint64_t>(cycle) << 32 | timeTicks) ^
                    static_cast<std::uint64_t>(mode) << 56;
  h *= 0x9E3779B97F4A7C15ull;
  // The shift leaves the top 10 bits, 0..1023, so the modulo by 1024 buckets keeps them as they
  // are.
  return static_cast<std::size_t>(h >> 54) % PointRingIndex::kBuckets;
}

std::size_t BucketOf(const PointRingEntry& e) {
  return Bucket(e.mode, e.timeTicks, e.cycle);
}

void Link(PointRingIndex& index, std::size_t bucket, std::size_t at) {
  index.next[at] = index.head[bucket];
  index.head[bucket] = static_cast<std::int16_t>(at);
}

// Splices slot `at` out of the bucket's chain; a slot not found there leaves the chain as it was.
void Unlink(PointRingIndex& index, std::size_t bucket, std::size_t at) {
  std::int16_t* link = &index.head[bucket];
  while (*link != PointRingIndex::kNone && static_cast<std::size_t>(*link) != at)
    link = &index.next[static_cast<std::size_t>(*link)];
  if (*link != PointRingIndex::kNone) *link = index.next[at];
}

void Build(const PointRing& ring) {
  PointRingIndex& index = ring.index;
  index.head.fill(PointRingIndex::kNone);
  // All 528 slots are linked, unwritten zero entries included; the mutable index lets a const ring
  // build it.
  for (std::size_t at = 0; at < kPointRingSize; ++at)
    Link(index, BucketOf(ring.entries[at]), at);
  index.built = true;
}

}  // namespace

bool PointRingHolds(const PointRing& ring, const MeasurementPoint& point) {
  if (!ring.index.built) Build(ring);
  const PointRingIndex& index = ring.index;
  for (std::int16_t at = index.head[Bucket(point.mode, point.timeTicks, point.cycle)];
       at != PointRingIndex::kNone; at = index.next[static_cast<std::size_t>(at)])
    if (Same(ring.entries[static_cast<std::size_t>(at)], point)) return true;
  return false;
}

void PointRingStore(PointRing& ring, const MeasurementPoint& point) {
  const std::size_t at = ring.writePosition % kPointRingSize;
  PointRingEntry& entry = ring.entries[at];
  // The old entry's bucket must be taken before it is overwritten; with no index yet, Build later
  // reads the entries as they stand.
  if (ring.index.built) Unlink(ring.index, BucketOf(entry), at);
  entry = PointRingEntry{point.mode, point.timeTicks, point.cycle,         point.u,
                         point.du,   point.i,         point.esrPeriodIndex};
  if (ring.index.built) Link(ring.index, BucketOf(entry), at);
  ring.writePosition = static_cast<std::uint16_t>((at + 1) % kPointRingSize);
}

void PointRingClear(PointRing& ring) {
  ring = PointRing{};
}

}  // namespace rod::engine

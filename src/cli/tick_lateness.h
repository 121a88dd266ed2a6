#pragma once
// How late the receive tick fires against its due time, kept as a histogram so that a test of
// weeks costs no more memory than one of seconds. For the benchmarks: rod-run writes it to the
// file named by ROD_TICK_LATENESS_FILE when it ends.

#include <array>
#include <cstdint>
#include <string>

namespace rod::cli {

class TickLateness {
 public:
  void Add(std::int64_t lateMicroseconds);
  std::uint64_t Count() const { return count_; }
  // The q-quantile (0..1) in microseconds, to the histogram's 50 µs; 0 when nothing was added.
  std::int64_t QuantileMicroseconds(double q) const;
  std::int64_t MaxMicroseconds() const { return max_; }
  // "NAME VALUE" lines: ticks, late_us_median, late_us_p90, late_us_p99, late_us_max.
  std::string Report() const;

 private:
  static constexpr std::int64_t kBucketMicroseconds = 50;
  static constexpr std::size_t kBuckets = 2000;  // 100 ms; later ones go to the last bucket
  std::array<std::uint64_t, kBuckets> buckets_{};
  std::uint64_t count_ = 0;
  std::int64_t max_ = 0;
};

}  // namespace rod::cli

/*
 * Keeps tick lateness as counts in 50 µs buckets plus a running maximum. Add clamps and buckets
 * each sample. QuantileMicroseconds walks the cumulative counts, and Report prints the count,
 * three quantiles and the maximum.
 */
#include "cli/tick_lateness.h"

#include <algorithm>

namespace rod::cli {

void TickLateness::Add(std::int64_t lateMicroseconds) {
  // Early ticks count as on time, so negative lateness lands in the first bucket and never lowers
  // max_.
  const std::int64_t late = std::max<std::int64_t>(lateMicroseconds, 0);
  // E.g. 130 µs goes to bucket 2 and is later reported as 100 µs; 250 ms would be bucket 5000, so
  // it is clamped into bucket 1999.
  const auto bucket =
      std::min<std::size_t>(static_cast<std::size_t>(late / kBucketMicroseconds), kBuckets - 1);
  ++buckets_[bucket];
  ++count_;
  max_ = std::max(max_, late);
}

std::int64_t TickLateness::QuantileMicroseconds(double q) const {
  if (count_ == 0) return 0;
  // Nearest-rank index into the sorted samples: with 11 samples and q 0.9 the rank is 9, and the
  // first bucket whose running count passes 9 is returned as its lower edge.
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(count_ - 1));
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    seen += buckets_[b];
    if (seen > rank) return static_cast<std::int64_t>(b) * kBucketMicroseconds;
  }
  return static_cast<std::int64_t>(kBuckets - 1) * kBucketMicroseconds;
}

std::string TickLateness::Report() const {
  return "ticks " + std::to_string(count_) + "\nlate_us_median " +
         std::to_string(QuantileMicroseconds(0.5)) + "\nlate_us_p90 " +
         std::to_string(QuantileMicroseconds(0.9)) + "\nlate_us_p99 " +
         std::to_string(QuantileMicroseconds(0.99)) + "\nlate_us_max " + std::to_string(max_) +
         "\n";
}

}  // namespace rod::cli

#pragma once
// The progress line of `rod-run test`: what a long test shows the operator. The cycle is that
// of the last point taken (the instrument's own cycle runs ahead while its memory holds a
// backlog), the bar is the share of the records known so far (taken plus still in the
// instrument) that are taken, and while a backlog drains the line gives the drain rate.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace rod::cli {

struct ProgressState {
  std::uint32_t cycles = 0;                // the test's cycle count
  std::optional<std::uint32_t> lastCycle;  // cycle of the last point taken; none yet
  std::uint64_t taken = 0;                 // points taken in this run
  std::uint32_t inInstrument = 0;          // records still in the instrument's memory
  std::optional<double> drainRate;         // records a second while a backlog drains
  std::int64_t elapsedSeconds = 0;
  bool connected = true;
};

inline constexpr int kProgressBarWidth = 30;
// More records than two DataFrames waiting is a backlog; less is the live lag of the link.
inline constexpr std::uint32_t kBacklogRecords = 66;

std::string ProgressLine(const ProgressState& s);

// The rate at which points are taken, over a window of the last few seconds.
class DrainMeter {
 public:
  explicit DrainMeter(double windowSeconds = 5) : window_(windowSeconds) {}
  void Sample(double seconds, std::uint64_t taken);
  // Records a second over the window; none before the window holds a second of samples.
  std::optional<double> Rate() const;

 private:
  struct Point {
    double seconds;
    std::uint64_t taken;
  };
  double window_;
  std::deque<Point> points_;
};

}  // namespace rod::cli

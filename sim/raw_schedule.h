#pragma once
// When the instrument stores a record within a step, by the RAW period chosen with the start
// command: on change, every measurement, or at a fixed period of step time. The first and the
// last sample of a step are always stored; the runner takes those itself.

#include <cstdint>

namespace rod::sim {

inline constexpr int kRawOnChange = 0;  // "По изм."
inline constexpr int kRawEvery = 1;     // "Все"

// The period of RAW index 2..15 (0.1 s ... 1 h) in seconds; 0 for the other indexes.
double RawPeriodSeconds(int index);

class RawSchedule {
 public:
  // An index above 15 is taken as "on change". `changeVolts`: the voltage change that makes a
  // record on change.
  RawSchedule(int periodIndex, double changeVolts);

  // A new step begins (its first sample is stored by the runner).
  void StartStep();
  // Whether the sample at step tick `ticks` is to be stored. A record that falls due inside an
  // ESR pulse waits for the first sample after it.
  bool Due(std::uint64_t ticks, int voltsCount, int currentCount, bool newEsr, bool inPulse);
  // A sample has been stored (also the step's last one).
  void Taken(int voltsCount, int currentCount);

  int PeriodIndex() const { return index_; }

 private:
  int index_;
  double changeCounts_;
  std::int64_t periodUnits_ = 0;  // 100 ns units; 0 when not periodic
  std::int64_t nextDueUnits_ = 0;
  bool waiting_ = false;
  int lastVolts_ = 0;
  int lastCurrent_ = 0;
};

}  // namespace rod::sim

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
  // An index above 15 is taken as "on change". `change_volts`: the voltage change that makes a
  // record on change.
  RawSchedule(int period_index, double change_volts);

  // A new step begins (its first sample is stored by the runner).
  void StartStep();
  // Whether the sample at step tick `ticks` is to be stored. A record that falls due inside an
  // ESR pulse waits for the first sample after it.
  bool Due(std::uint64_t ticks, int volts_count, int current_count, bool new_esr, bool in_pulse);
  // A sample has been stored (also the step's last one).
  void Taken(int volts_count, int current_count);

  int PeriodIndex() const { return index_; }

 private:
  int index_;
  double change_counts_;
  std::int64_t period_units_ = 0;  // 100 ns units; 0 when not periodic
  std::int64_t next_due_units_ = 0;
  bool waiting_ = false;
  int last_volts_ = 0;
  int last_current_ = 0;
};

}  // namespace rod::sim

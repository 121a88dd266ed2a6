#include "sim/raw_schedule.h"

#include <cmath>
#include <cstdlib>

#include "sim/wire.h"

namespace rod::sim {

namespace {

constexpr double kPeriods[16] = {0,  0,  0.1, 0.2, 0.5, 1,   2,    5,
                                 10, 20, 60,  120, 300, 600, 1200, 3600};
// On change, a change of 1 % of the range's full scale in the current also makes a record.
constexpr int kCurrentChangeCounts = 40;

}  // namespace

double RawPeriodSeconds(int index) {
  return index >= 0 && index < 16 ? kPeriods[index] : 0;
}

RawSchedule::RawSchedule(int period_index, double change_volts)
    : index_(period_index >= 0 && period_index < 16 ? period_index : kRawOnChange),
      change_counts_(change_volts / kVoltsPerCount - 1e-9),
      period_units_(std::llround(RawPeriodSeconds(index_) * 1e7)) {}

void RawSchedule::StartStep() {
  next_due_units_ = period_units_;
  waiting_ = false;
}

bool RawSchedule::Due(std::uint64_t ticks, int volts_count, int current_count, bool new_esr,
                      bool in_pulse) {
  bool due = false;
  if (period_units_ > 0) {
    const auto units = static_cast<std::int64_t>(ticks << kClockShift);
    if (units >= next_due_units_) {
      due = true;
      next_due_units_ = (units / period_units_ + 1) * period_units_;
    }
  } else if (index_ == kRawEvery) {
    due = true;
  } else {
    due = std::abs(volts_count - last_volts_) >= change_counts_ ||
          std::abs(current_count - last_current_) >= kCurrentChangeCounts || new_esr;
  }
  if (in_pulse) {
    waiting_ = waiting_ || due;
    return false;
  }
  return due || waiting_;
}

void RawSchedule::Taken(int volts_count, int current_count) {
  waiting_ = false;
  last_volts_ = volts_count;
  last_current_ = current_count;
}

}  // namespace rod::sim

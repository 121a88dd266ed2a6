/*
 * Decides, sample by sample, whether a step's record is stored. A periodic schedule compares step
 * time, in 100 ns units, with the next multiple of its period; "every" stores each sample; "on
 * change" compares the voltage and current counts with the last stored ones. StartStep begins each
 * step, Due is asked for every sample, and Taken must follow each stored sample to reset the
 * change baselines and the wait flag.
 */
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

RawSchedule::RawSchedule(int periodIndex, double changeVolts)
    : index_(periodIndex >= 0 && periodIndex < 16 ? periodIndex : kRawOnChange),
      changeCounts_(changeVolts / kVoltsPerCount - 1e-9),
      periodUnits_(std::llround(RawPeriodSeconds(index_) * 1e7)) {}

void RawSchedule::StartStep() {
  // The step's first sample is stored by the runner, so the first periodic record falls one full
  // period in.
  nextDueUnits_ = periodUnits_;
  waiting_ = false;
}

bool RawSchedule::Due(std::uint64_t ticks, int voltsCount, int currentCount, bool newEsr,
                      bool inPulse) {
  bool due = false;
  if (periodUnits_ > 0) {
    const auto units = static_cast<std::int64_t>(ticks << kClockShift);
    if (units >= nextDueUnits_) {
      due = true;
      // Jumps to the next multiple after now, so a gap over several periods gives one record:
      // period 1000, units 2500 → next 3000.
      nextDueUnits_ = (units / periodUnits_ + 1) * periodUnits_;
    }
  } else if (index_ == kRawEvery) {
    due = true;
  } else {
    due = std::abs(voltsCount - lastVolts_) >= changeCounts_ ||
          std::abs(currentCount - lastCurrent_) >= kCurrentChangeCounts || newEsr;
  }
  // A record due inside a pulse is remembered and handed to the first sample after it.
  if (inPulse) {
    waiting_ = waiting_ || due;
    return false;
  }
  return due || waiting_;
}

void RawSchedule::Taken(int voltsCount, int currentCount) {
  waiting_ = false;
  lastVolts_ = voltsCount;
  lastCurrent_ = currentCount;
}

}  // namespace rod::sim

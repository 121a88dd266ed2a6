/*
 * Turns one StepRecord into a StepPlan. The record's mode decides which of its words x, y, z and w
 * are read and how; each mode case fills only the fields it uses and leaves the rest at the
 * StepPlan defaults. Set points come through the conversion helpers, end voltages and end currents
 * stay in counts, and SetEsr turns w's two nibbles into ESR indices and lengths in 100 ns units
 * using the two tables below. PlanStep keeps no state, and the tables are also read through
 * EsrPeriodSeconds and EsrPulseSeconds.
 */
#include "sim/step_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rod::sim {

namespace {

// Seconds by period index. Index 0 means no ESR, and SetEsr checks for it before reading the
// table.
constexpr double kEsrPeriod[16] = {0,   1,   2,    5,    10,   20,    60,    120,
                                   300, 600, 1200, 3600, 7200, 18000, 36000, 86400};
// Seconds by pulse index. The pulse index is w's high nibble, so any of the 16 entries can be
// read.
constexpr double kEsrPulse[16] = {0.1, 0.2, 0.5, 1,   2,    5,    10,   20,
                                  60,  120, 300, 600, 1200, 3600, 7200, 0.5};

std::uint16_t Low16(std::uint32_t value) {
  return static_cast<std::uint16_t>(value & 0xFFFF);
}

// The end voltage of a current-driven step: reached from below when the current flows in.
VoltageEnd EndFor(double currentDirection) {
  // A zero current or set point counts as flowing in and gives kRising.
  return currentDirection >= 0 ? VoltageEnd::kRising : VoltageEnd::kFalling;
}

// The low nibble of w is the period index and the high nibble is the pulse index. Example: w =
// 0x23 gives period 3 (5 s, 50,000,000 units) and pulse 2 (0.5 s, 5,000,000 units).
void SetEsr(StepPlan& plan, std::uint8_t w) {
  const int period = w & 0x0F;
  // A zero period leaves all four ESR fields at zero, even when the pulse nibble is set.
  if (period == 0) return;
  plan.esrPeriod = static_cast<std::uint8_t>(period);
  plan.esrPulse = static_cast<std::uint8_t>(w >> 4);
  // Seconds times 1e7 gives 100 ns units, rounded to the nearest whole unit.
  plan.esrPeriodUnits = std::llround(kEsrPeriod[period] * 1e7);
  plan.esrPulseUnits = std::llround(kEsrPulse[plan.esrPulse] * 1e7);
}

}  // namespace

double EsrPeriodSeconds(int index) {
  // The mask keeps any int index inside the 16 entries; for example, 17 reads entry 1.
  return kEsrPeriod[index & 0x0F];
}

double EsrPulseSeconds(int index) {
  return kEsrPulse[index & 0x0F];
}

StepPlan PlanStep(const StepRecord& record) {
  StepPlan plan;
  // Modes above 14 return the default plan: kNone, range -1 and no end conditions.
  if (record.mode > 14) return plan;
  plan.mode = static_cast<StepMode>(record.mode);
  // Set points read x and z through their low 16 bits. CP instead reads x whole, and time limits
  // and durations take x or z whole.
  const std::uint16_t x16 = Low16(record.x);
  const std::uint16_t z16 = Low16(record.z);
  switch (plan.mode) {
    case StepMode::kNone:
      break;
    case StepMode::kChargeCC:
    case StepMode::kDischargeCC: {
      const double set = CurrentAmperes(x16);
      const bool charge = plan.mode == StepMode::kChargeCC;
      // Discharge flips the sign so that amperes stays positive into the object; EndFor then maps
      // the negative value to a falling end.
      plan.amperes = charge ? set : -set;
      plan.range = RangeCode(x16);
      plan.voltageEnd = EndFor(plan.amperes);
      // Only discharge passes y through SignedFineCount, while charge takes y as it is. -dU is
      // kept on charge steps only.
      plan.endCount = charge ? record.y : SignedFineCount(record.y);
      plan.limitTicks = record.z;
      plan.minusDu = charge && record.minusDu;
      SetEsr(plan, record.w);
      break;
    }
    case StepMode::kChargeCP:
    case StepMode::kDischargeCP: {
      const double set = PowerWatts(record.x);
      const bool charge = plan.mode == StepMode::kChargeCP;
      plan.watts = std::fabs(set);
      // The sign of the set power and whether the step charges or discharges together give the
      // direction. Example: charge with -3 W compares false == true and gives -1; discharge with
      // -2 W compares false == false and gives +1.
      plan.direction = (set >= 0) == charge ? 1 : -1;
      plan.range = PowerRange(record.x);
      plan.voltageEnd = EndFor(plan.direction);
      plan.endCount = charge ? record.y : SignedFineCount(record.y);
      plan.limitTicks = record.z;
      plan.minusDu = charge && record.minusDu;
      SetEsr(plan, record.w);
      break;
    }
    case StepMode::kDischargeCR:
      plan.ohms = LoadOhms(x16);
      plan.range = RangeCode(x16);
      plan.direction = -1;
      // CR is the only mode that ends on |U|, whatever the sign of the object's voltage.
      plan.voltageEnd = VoltageEnd::kMagnitude;
      plan.endCount = record.y;
      plan.limitTicks = record.z;
      SetEsr(plan, record.w);
      break;
    case StepMode::kChargeCV:
    case StepMode::kDischargeCV: {
      plan.volts = CoarseVolts(x16);
      plan.range = RangeCode(x16);
      plan.direction = plan.mode == StepMode::kChargeCV ? 1 : -1;
      plan.currentEnd = true;
      // The end current comes in the carried range, which is the set voltage's range too; a
      // word in another range is converted.
      const double endAmperes = std::fabs(CurrentAmperes(record.y));
      // Only the magnitude of the end current is kept. Example of the conversion: 0.01 A at 25e-6
      // A a count gives 400 counts.
      plan.endCurrentCount =
          RangeCode(record.y) == plan.range
              ? CurrentCount(record.y)
              : static_cast<int>(std::lround(endAmperes / AmperesPerCountInRange(plan.range)));
      // CV steps set no voltage end, no -dU and no ESR timing.
      plan.limitTicks = record.z;
      break;
    }
    case StepMode::kRelaxation:
    case StepMode::kRecorderU:
      // Here x is the duration; durationStep makes a zero end the step at once instead of meaning
      // no limit.
      plan.limitTicks = record.x;
      plan.durationStep = true;
      break;
    case StepMode::kSweepU:
      plan.limitTicks = record.x;
      plan.durationStep = true;
      plan.volts = SweepVolts(record.y);
      plan.sweepEnd = SweepVolts(z16);
      // The sweep U range is the low three bits of w (0..7) rather than being derived from the set
      // words.
      plan.range = record.w & 0x07;
      break;
    case StepMode::kSweepI:
      plan.limitTicks = record.x;
      plan.durationStep = true;
      plan.amperes = CurrentAmperes(record.y);
      plan.sweepEnd = CurrentAmperes(z16);
      // Both ends share a range; should they not, the wider one holds both.
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      break;
    case StepMode::kSweepP:
      plan.limitTicks = record.x;
      plan.durationStep = true;
      plan.watts = SweepPowerWatts(record.y);
      plan.sweepEnd = SweepPowerWatts(z16);
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      break;
    case StepMode::kSweepR:
      plan.limitTicks = record.x;
      plan.durationStep = true;
      plan.ohms = SweepLoadOhms(record.y);
      plan.sweepEnd = SweepLoadOhms(z16);
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      // Sweep R draws current out of the object, as CR does.
      plan.direction = -1;
      break;
    case StepMode::kSelfDischarge:
      // Self-discharge sets no current, range or ESR, only the end voltage and the time limit.
      plan.voltageEnd = VoltageEnd::kFromStart;
      plan.endCount = SignedFineCount(record.y);
      plan.limitTicks = record.z;
      break;
  }
  return plan;
}

}  // namespace rod::sim

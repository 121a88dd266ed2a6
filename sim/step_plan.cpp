#include "sim/step_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rod::sim {

namespace {

constexpr double kEsrPeriod[16] = {0,   1,   2,    5,    10,   20,    60,    120,
                                   300, 600, 1200, 3600, 7200, 18000, 36000, 86400};
constexpr double kEsrPulse[16] = {0.1, 0.2, 0.5, 1,   2,    5,    10,   20,
                                  60,  120, 300, 600, 1200, 3600, 7200, 0.5};

std::uint16_t Low16(std::uint32_t value) {
  return static_cast<std::uint16_t>(value & 0xFFFF);
}

// The end voltage of a current-driven step: reached from below when the current flows in.
VoltageEnd EndFor(double current_direction) {
  return current_direction >= 0 ? VoltageEnd::kRising : VoltageEnd::kFalling;
}

void SetEsr(StepPlan& plan, std::uint8_t w) {
  const int period = w & 0x0F;
  if (period == 0) return;
  plan.esr_period = static_cast<std::uint8_t>(period);
  plan.esr_pulse = static_cast<std::uint8_t>(w >> 4);
  plan.esr_period_units = std::llround(kEsrPeriod[period] * 1e7);
  plan.esr_pulse_units = std::llround(kEsrPulse[plan.esr_pulse] * 1e7);
}

}  // namespace

double EsrPeriodSeconds(int index) {
  return kEsrPeriod[index & 0x0F];
}

double EsrPulseSeconds(int index) {
  return kEsrPulse[index & 0x0F];
}

StepPlan PlanStep(const StepRecord& record) {
  StepPlan plan;
  if (record.mode > 14) return plan;
  plan.mode = static_cast<StepMode>(record.mode);
  const std::uint16_t x16 = Low16(record.x);
  const std::uint16_t z16 = Low16(record.z);
  switch (plan.mode) {
    case StepMode::kNone:
      break;
    case StepMode::kChargeCC:
    case StepMode::kDischargeCC: {
      const double set = CurrentAmperes(x16);
      const bool charge = plan.mode == StepMode::kChargeCC;
      plan.amperes = charge ? set : -set;
      plan.range = RangeCode(x16);
      plan.voltage_end = EndFor(plan.amperes);
      plan.end_count = charge ? record.y : SignedFineCount(record.y);
      plan.limit_ticks = record.z;
      plan.minus_du = charge && record.minus_du;
      SetEsr(plan, record.w);
      break;
    }
    case StepMode::kChargeCP:
    case StepMode::kDischargeCP: {
      const double set = PowerWatts(record.x);
      const bool charge = plan.mode == StepMode::kChargeCP;
      plan.watts = std::fabs(set);
      plan.direction = (set >= 0) == charge ? 1 : -1;
      plan.range = PowerRange(record.x);
      plan.voltage_end = EndFor(plan.direction);
      plan.end_count = charge ? record.y : SignedFineCount(record.y);
      plan.limit_ticks = record.z;
      plan.minus_du = charge && record.minus_du;
      SetEsr(plan, record.w);
      break;
    }
    case StepMode::kDischargeCR:
      plan.ohms = LoadOhms(x16);
      plan.range = RangeCode(x16);
      plan.direction = -1;
      plan.voltage_end = VoltageEnd::kMagnitude;
      plan.end_count = record.y;
      plan.limit_ticks = record.z;
      SetEsr(plan, record.w);
      break;
    case StepMode::kChargeCV:
    case StepMode::kDischargeCV: {
      plan.volts = CoarseVolts(x16);
      plan.range = RangeCode(x16);
      plan.direction = plan.mode == StepMode::kChargeCV ? 1 : -1;
      plan.current_end = true;
      // The end current comes in the carried range, which is the set voltage's range too; a
      // word in another range is converted.
      const double end_amperes = std::fabs(CurrentAmperes(record.y));
      plan.end_current_count =
          RangeCode(record.y) == plan.range
              ? CurrentCount(record.y)
              : static_cast<int>(std::lround(end_amperes / AmperesPerCountInRange(plan.range)));
      plan.limit_ticks = record.z;
      break;
    }
    case StepMode::kRelaxation:
    case StepMode::kRecorderU:
      plan.limit_ticks = record.x;
      plan.duration_step = true;
      break;
    case StepMode::kSweepU:
      plan.limit_ticks = record.x;
      plan.duration_step = true;
      plan.volts = SweepVolts(record.y);
      plan.sweep_end = SweepVolts(z16);
      plan.range = record.w & 0x07;
      break;
    case StepMode::kSweepI:
      plan.limit_ticks = record.x;
      plan.duration_step = true;
      plan.amperes = CurrentAmperes(record.y);
      plan.sweep_end = CurrentAmperes(z16);
      // Both ends share a range; should they not, the wider one holds both.
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      break;
    case StepMode::kSweepP:
      plan.limit_ticks = record.x;
      plan.duration_step = true;
      plan.watts = SweepPowerWatts(record.y);
      plan.sweep_end = SweepPowerWatts(z16);
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      break;
    case StepMode::kSweepR:
      plan.limit_ticks = record.x;
      plan.duration_step = true;
      plan.ohms = SweepLoadOhms(record.y);
      plan.sweep_end = SweepLoadOhms(z16);
      plan.range = std::min(RangeCode(record.y), RangeCode(z16));
      plan.direction = -1;
      break;
    case StepMode::kSelfDischarge:
      plan.voltage_end = VoltageEnd::kFromStart;
      plan.end_count = SignedFineCount(record.y);
      plan.limit_ticks = record.z;
      break;
  }
  return plan;
}

}  // namespace rod::sim

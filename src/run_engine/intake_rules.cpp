/*
 * Applies the point intake's rules: the cycle continuity test, the running ESR update and a
 * point's current in mA scaled by its duty factor and clamped.
 */
#include "run_engine/intake_rules.h"

#include <algorithm>
#include <cmath>

namespace rod::engine {

bool CheckCycleContinuity(std::uint32_t& previousCycle, std::uint32_t cycle) {
  // The ordered subtraction keeps the unsigned distance from wrapping: 5 after 7 gives 2, which
  // fails. The previous cycle is updated even when the test fails.
  const std::uint32_t d = cycle >= previousCycle ? cycle - previousCycle : previousCycle - cycle;
  previousCycle = cycle;
  return d <= 1;
}

void UpdateRunningEsr(RunningEsr& esr, double du, double i) {
  // The new ΔU is compared with the float copy stored last.
  if (du == static_cast<double>(esr.lastDu)) return;
  esr.value = i != 0 ? std::min(std::fabs(du / i), kEsrLimit) : 0.0;
  esr.lastDu = static_cast<float>(du);
}

double PointCurrentMa(const MeasurementPoint& point) {
  const double ma = point.i * CurrentDutyFactor(point.esrPeriodIndex, point.esrPulseIndex) * 1000;
  // The result is clamped to ±kCurrentLimitMa.
  return std::clamp(ma, -kCurrentLimitMa, kCurrentLimitMa);
}

}  // namespace rod::engine

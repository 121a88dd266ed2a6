#include "sim/step_control.h"

#include <algorithm>
#include <cmath>

#include "sim/wire.h"

namespace rod::sim {

namespace {

double Interpolate(double from, double to, double fraction) {
  return from + (to - from) * fraction;
}

// The current through a load of `loadOhms` across the object: it flows out of it.
double LoadCurrent(double emf, double ohms, double loadOhms) {
  if (std::isinf(loadOhms)) return 0;
  return -emf / (ohms + loadOhms);
}

// Charge or discharge code of a regulated step, by whether the current drives |U| up.
std::uint8_t RoleCode(int direction, bool negative, std::uint8_t charge, std::uint8_t discharge) {
  const bool charging = (direction > 0) != negative;
  return static_cast<std::uint8_t>((charging ? charge : discharge) + (negative ? 1 : 0));
}

}  // namespace

int VoltsCount(double volts) {
  const std::uint16_t word = VoltageWord(volts);
  const int count = word & 0x7FFF;
  return (word & 0x8000) != 0 ? -count : count;
}

double ConstantPowerCurrent(double emf, double ohms, double watts, int direction, double limit) {
  if (!(watts > 0)) return 0;
  const double e = std::fabs(emf);
  double magnitude;
  if (direction * emf >= 0) {
    // The current drives |U| up: (e + R a) a = P has one positive root.
    const double root = std::sqrt(e * e + 4 * ohms * watts);
    magnitude = e + root > 0 ? 2 * watts / (e + root) : limit;
  } else {
    // The current pulls U toward zero: (e - R a) a = P, the smaller root while there is one.
    const double discriminant = e * e - 4 * ohms * watts;
    if (discriminant >= 0) {
      magnitude = 2 * watts / (e + std::sqrt(discriminant));
    } else {
      magnitude = ohms > 0 ? e / (2 * ohms) : limit;
    }
  }
  return direction * std::min(magnitude, limit);
}

double StepCurrent(const StepPlan& plan, int range, double fraction, const Object& object,
                   const Line& setter) {
  auto set = [&](double amperes) { return amperes != 0 ? setter(amperes) : 0.0; };
  const double emf = object.Emf();
  const double ohms = object.Resistance();
  const double limit = FullScaleAmperes(range);
  double amperes = 0;
  switch (plan.mode) {
    case StepMode::kChargeCC:
    case StepMode::kDischargeCC:
      amperes = set(plan.amperes);
      break;
    case StepMode::kChargeCP:
    case StepMode::kDischargeCP:
      amperes = ConstantPowerCurrent(emf, ohms, plan.watts, plan.direction, limit);
      break;
    case StepMode::kDischargeCR:
      amperes = LoadCurrent(emf, ohms, plan.ohms);
      break;
    case StepMode::kChargeCV:
    case StepMode::kDischargeCV:
      amperes = (plan.volts - emf) / ohms;
      break;
    case StepMode::kSweepU:
      amperes = (Interpolate(plan.volts, plan.sweepEnd, fraction) - emf) / ohms;
      break;
    case StepMode::kSweepI:
      amperes = set(Interpolate(plan.amperes, plan.sweepEnd, fraction));
      break;
    case StepMode::kSweepP: {
      const double watts = Interpolate(plan.watts, plan.sweepEnd, fraction);
      amperes = ConstantPowerCurrent(emf, ohms, std::fabs(watts), watts < 0 ? -1 : 1, limit);
      break;
    }
    case StepMode::kSweepR:
      amperes = LoadCurrent(emf, ohms, Interpolate(plan.ohms, plan.sweepEnd, fraction));
      break;
    case StepMode::kNone:
    case StepMode::kRelaxation:
    case StepMode::kSelfDischarge:
    case StepMode::kRecorderU:
      return 0;
  }
  // A sweep from "no load" (a conductance count of 0) has no defined way between its ends.
  if (!std::isfinite(amperes)) amperes = 0;
  // The CC set point is used as sent (its count may pass full scale a little); the others are
  // held to the range.
  const bool constantCurrent =
      plan.mode == StepMode::kChargeCC || plan.mode == StepMode::kDischargeCC;
  const double hold = constantCurrent ? std::max(limit, std::fabs(amperes)) : limit;
  amperes = std::clamp(amperes, -hold, hold);
  const double volts = emf + amperes * ohms;
  if (volts > kComplianceVolts) amperes = (kComplianceVolts - emf) / ohms;
  if (volts < -kComplianceVolts) amperes = (-kComplianceVolts - emf) / ohms;
  return std::clamp(amperes, -hold, hold);
}

std::uint8_t StepModeCode(const StepPlan& plan, double volts, double amperes) {
  const bool negative = VoltsCount(volts) < 0;
  const int minus = negative ? 1 : 0;
  const int out = amperes < 0 ? 2 : 0;
  switch (plan.mode) {
    case StepMode::kChargeCC:
    case StepMode::kDischargeCC:
      return RoleCode(plan.amperes >= 0 ? 1 : -1, negative, 66, 72);
    case StepMode::kChargeCP:
    case StepMode::kDischargeCP:
      return RoleCode(plan.direction, negative, 68, 74);
    case StepMode::kChargeCV:
    case StepMode::kDischargeCV:
      return RoleCode(plan.direction, negative, 70, 78);
    case StepMode::kDischargeCR:
      return static_cast<std::uint8_t>(76 + minus);
    case StepMode::kRelaxation:
      return static_cast<std::uint8_t>(64 + minus);
    case StepMode::kSweepI:
      return static_cast<std::uint8_t>(80 + out + minus);
    case StepMode::kSweepP:
      return static_cast<std::uint8_t>(84 + out + minus);
    case StepMode::kSweepR:
      return static_cast<std::uint8_t>(88 + minus);
    case StepMode::kSweepU:
      return static_cast<std::uint8_t>(90 + out + minus);
    case StepMode::kSelfDischarge:
      return static_cast<std::uint8_t>(94 + minus);
    case StepMode::kRecorderU:
      return static_cast<std::uint8_t>(96 + minus);
    case StepMode::kNone:
      break;
  }
  return kModeIdle;
}

}  // namespace rod::sim

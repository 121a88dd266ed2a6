#pragma once
// The instrument's regulation and its reading of what it is doing: the current each step mode
// drives into the object, and the ModeCode that names it.

#include <cstdint>

#include "sim/accuracy.h"
#include "sim/object.h"
#include "sim/step_plan.h"

namespace rod::sim {

// The instrument's output stays within ±4.6 V: a current that would drive the terminals further
// is cut back to what holds them there.
inline constexpr double kComplianceVolts = 4.6;

// ModeCodes the instrument reports.
inline constexpr std::uint8_t kModeIdle = 1;
inline constexpr std::uint8_t kModeEnd = 2;
inline constexpr std::uint8_t kModeEsrCharge = 60;
inline constexpr std::uint8_t kModeEsrDischarge = 62;

// The current (A, into the object) a step drives at `fraction` of its duration (sweeps), with
// the object as it is now; 0 for the open-circuit steps. Held to the range's full scale (the
// CC set point is used as sent) and to the compliance voltage. The set currents of the CC
// steps and the current sweeps go through the instrument's `setter` (a set value of 0 stays 0).
double StepCurrent(const StepPlan& plan, int range, double fraction, const Object& object,
                   const Line& setter = {});

// The current that puts `watts` into (direction +1) or takes it out of (direction -1) an object
// of open-circuit voltage `emf` behind `ohms`: |U| x |I| = watts with U = emf + I x ohms. When the
// object cannot give that much power, the current of its maximum power. Held to `limit` amperes.
double ConstantPowerCurrent(double emf, double ohms, double watts, int direction, double limit);

// The signed count of 1/6400 V the instrument measures for `volts`.
int VoltsCount(double volts);

// The ModeCode of a running step. The odd "minus" codes name the same work on an object whose
// voltage is negative; there a current that drives the voltage further from zero charges it and
// one that brings it back discharges it, so a discharge that crosses zero goes on as a minus
// charge. `amperes` is the current flowing (it sets the direction in the sweeps).
std::uint8_t StepModeCode(const StepPlan& plan, double volts, double amperes);

}  // namespace rod::sim

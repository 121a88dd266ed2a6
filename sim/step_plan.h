#pragma once
// One program step as the instrument carries it out: a StepRecord turned into physical set
// points, end conditions in the instrument's counts, the current range and the ESR timing.

#include <cstdint>

#include "sim/command_frame.h"

namespace rod::sim {

enum class StepMode : std::uint8_t {
  kNone = 0,
  kChargeCC = 1,
  kChargeCP = 2,
  kChargeCV = 3,
  kDischargeCC = 4,
  kDischargeCP = 5,
  kDischargeCR = 6,
  kDischargeCV = 7,
  kRelaxation = 8,
  kSweepU = 9,
  kSweepI = 10,
  kSweepP = 11,
  kSweepR = 12,
  kSelfDischarge = 13,
  kRecorderU = 14,
};

// How a voltage end condition is met.
enum class VoltageEnd : std::uint8_t {
  kNone,
  kRising,     // U >= end (the step's current pushes U up)
  kFalling,    // U <= end
  kMagnitude,  // |U| <= end (a load pulling U toward zero)
  kFromStart,  // reached from the side U started on (self-discharge)
};

struct StepPlan {
  StepMode mode = StepMode::kNone;
  int range = -1;  // current range code 0..7; -1: keeps the range of the step before

  // Set points, the current counted positive into the object:
  double amperes = 0;   // CC current; sweep I start
  double watts = 0;     // CP power magnitude; sweep P start (signed)
  int direction = 1;    // CP: +1 current into the object, -1 out of it
  double ohms = 0;      // CR load; sweep R start
  double volts = 0;     // CV set voltage; sweep U start
  double sweepEnd = 0;  // sweep end value (A, W, Ω or V)

  VoltageEnd voltageEnd = VoltageEnd::kNone;
  int endCount = 0;         // end voltage, signed count of 1/6400 V
  bool currentEnd = false;  // CV: ends when |I| falls to endCurrentCount in `range`
  int endCurrentCount = 0;
  bool minusDu = false;          // ends on "-dU"
  std::uint32_t limitTicks = 0;  // time limit or duration; 0 = none (duration modes: at once)
  bool durationStep = false;     // modes 8..12 and 14 end at limitTicks, even 0

  // ESR pulses: period and pulse indices (0 period = none), their lengths in 100 ns units.
  std::uint8_t esrPeriod = 0;
  std::uint8_t esrPulse = 0;
  std::int64_t esrPeriodUnits = 0;
  std::int64_t esrPulseUnits = 0;
};

// Modes outside 0..14 are treated as empty slots.
StepPlan PlanStep(const StepRecord& record);

// ESR period and pulse lengths in seconds by index (period index 0 = no ESR).
double EsrPeriodSeconds(int index);
double EsrPulseSeconds(int index);

}  // namespace rod::sim

#pragma once
// The step and cycle results' state: kept across points, saved with the settings so that a
// test goes on correctly across a restart, and zeroed by the test start.

#include <cstdint>
#include <string>
#include <string_view>

#include "run_engine/field_formats.h"
#include "run_engine/measurement_point.h"
#include "run_engine/save_decision.h"

namespace rod::engine {

// A step's ESR period and pulse indices, which scale its printed current.
struct DutyIndices {
  std::uint8_t period = 0;
  std::uint8_t pulse = 0;
  friend bool operator==(const DutyIndices&, const DutyIndices&) = default;
};

struct StepState {
  double q = 0;                  // mAh, running charge of the current step
  double e = 0;                  // mWh, running energy of the current step
  double uPrev = 0;              // V, "Ue" of the last step row produced
  double iPrev = 0;              // mA, "Ie" of the last step row produced (as printed, duty-scaled)
  DutyIndices dutyA;             // of the step that started at the last step end
  DutyIndices dutyB;             // of the step before it
  std::string lastStepMnemonic;  // kept only for the settings
};

// All reset together, at every cycle end.
struct CycleAccumulators {
  double hours = 0;  // T: sum of the step durations of the cycle
  double esraSum = 0;
  std::int64_t esraCount = 0;
  double cSum = 0;
  std::int64_t cCount = 0;
  double esrcSum = 0;
  std::int64_t esrcCount = 0;
  double esrdSum = 0;
  std::int64_t esrdCount = 0;
  double qCharge = 0;     // Qch, mAh: positive charge increments
  double qDischarge = 0;  // Qdch, mAh: negative ones
  double eCharge = 0;     // Ech, mWh
  double eDischarge = 0;  // Edch, mWh
};

// What the results take of a point.
struct PointForResults {
  std::string_view mnemonic;  // 7 characters
  double seconds = 0;         // since the step's start
  double u = 0;               // V
  double currentMa = 0;       // duty-scaled, within ±9999999 (PointCurrentMa)
  std::uint32_t cycle = 0;
  DutyIndices duty;
};

// The operator's choices that shape the results.
struct ResultsOptions {
  bool cycleResults = false;  // "Файл по ЦЦ": step and cycle results are computed at all
  bool everyStep = true;  // "По каждому шагу" (else "За цикл": cycle rows only)
  TimeFormat timeFormat = TimeFormat::kSeconds;
  SaveParams save;
};

}  // namespace rod::engine

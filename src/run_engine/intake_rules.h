#pragma once
// The point intake's own rules: its state, the cycle continuity test, the running ESR and the
// current a RAW row shows.

#include <cstdint>

#include "run_engine/measurement_point.h"
#include "run_engine/point_ring.h"
#include "run_engine/raw_layout.h"

namespace rod::engine {

// The running ESR: recomputed only when a point brings a new ΔU.
struct RunningEsr {
  double value = 0;  // Ω
  float lastDu = 0;  // V, the ΔU the value was computed from
};

struct IntakeState {
  PointRing ring;
  std::uint32_t previousCycle = 0;  // cycle of the last point stored in the ring
  double previousTime = 0;          // s, time of the last fully processed point
  RunningEsr esr;
};

// Records the cycle as the previous one and tells whether it is within one of the cycle
// before it; a point that jumps further produces no result.
bool CheckCycleContinuity(std::uint32_t& previousCycle, std::uint32_t cycle);

// |ΔU / I| (0 without current), at most 9999999, when ΔU differs from the last one.
void UpdateRunningEsr(RunningEsr& esr, double du, double i);

// The point's current as the RAW row and the results take it: mA, scaled by the step's duty
// factor, within ±9999999.
double PointCurrentMa(const MeasurementPoint& point);

}  // namespace rod::engine

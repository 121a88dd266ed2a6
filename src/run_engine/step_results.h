#pragma once
// Step and cycle results, as three operations the point intake runs for every point it
// processes, in this order: RestoreStepTotals, CloseStepIfEnded, IntegratePoint. They work on
// plain records and the current lines; the caller writes what they return.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_engine/step_state.h"

namespace rod::engine {

// After a restart the step's charge and energy come back from the last RAW line (columns
// 52..60 and 61..69) while they are 0; a line without numbers there leaves them 0.
void RestoreStepTotals(StepState& step, std::string_view lastRawLine);

struct StepEnd {
  bool ended = false;                   // the previous step had ended at this point
  bool computed = false;                // its results were read back whole
  std::vector<std::string> cycleLines;  // for AppendCycleLine, in order
  bool cycleClosed = false;             // a cycle ended: the analysis chart is to be redrawn
};

// Detects the end of the previous step (the point's mnemonic differs from the last RAW
// line's, or the step clock restarted) and produces its step row and, when the cycle ended
// too (the point's cycle differs, or the instrument reports "    END"), the cycle row.
// One unit: when the step cannot be read back, nothing is written or summed and the totals
// run on; only the new step's duty indices are taken. With `cycleResults` off nothing is
// produced and the step's totals run on.
StepEnd CloseStepIfEnded(std::span<const std::string> rawLines, std::string_view lastCycleLine,
                         const PointForResults& point, double previousTime,
                         const ResultsOptions& options, StepState& step, CycleAccumulators& cycle);

struct StepTotals {
  double q = 0;  // mAh
  double e = 0;  // mWh
};

// Adds the point's charge and energy to the step and cycle (trapezoid from the last RAW line,
// or a rectangle from the step's start when that line is the step separator) and gives the
// totals for the point's RAW row.
StepTotals IntegratePoint(StepState& step, CycleAccumulators& cycle, std::string_view lastRawLine,
                          const PointForResults& point, TimeFormat format);

}  // namespace rod::engine

#pragma once
// Reading a finished step back from the RAW lines. The results are computed from the printed
// (rounded) values, by column, so they are the same whether the lines were just written or
// reloaded from a file after a restart.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "run_engine/field_formats.h"

namespace rod::engine {

// What the lines of the step that ends with the last line tell.
struct StepReading {
  std::size_t firstLine = 0;  // index of the step's first row
  double drtHours = 0;        // the last row's time
  double uFirst = 0;          // V
  double iFirst = 0;          // mA, as printed (duty-scaled)
  double uLast = 0;           // V
  // The 90 % and 10 % points of the voltage swing: the first rows below the thresholds,
  // with their voltages (the thresholds themselves while not undercut) and times in hours.
  double u90 = 0;
  double u10 = 0;
  double t90 = 0;
  double t10 = 0;
  double esra = 0;  // Ω: time-weighted mean of the ESR column where it is not 0
};

// The step is the run of lines ending at the last one whose mnemonic columns equal the last
// line's. Nothing when any field it needs does not read as a number (an empty list, a step
// that begins right after the header, a damaged line): the step's results are then skipped
// as a whole.
std::optional<StepReading> ReadFinishedStep(std::span<const std::string> rawLines,
                                            TimeFormat format);

// C in F: the charge between the 90 % and 10 % points over the voltage between them, with
// the step's mean current from its charge (mAh) and duration; 0 where it is undefined.
double StepCapacitance(const StepReading& step, double stepChargeMah);

}  // namespace rod::engine

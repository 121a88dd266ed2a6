/*
 * Reads the finished step back from the RAW lines. The step is the trailing run of lines that
 * share the last line's mnemonic column. The first and last lines give the voltages, the current
 * and the duration. A scan over the step then finds the first drops below 90% and 10% of the
 * voltage swing and a time-weighted ESR. StepCapacitance turns those two points and the step's
 * charge into a capacitance.
 */
#include "run_engine/step_readback.h"

#include "run_engine/raw_layout.h"

namespace rod::engine {

std::optional<StepReading> ReadFinishedStep(std::span<const std::string> rawLines,
                                            TimeFormat format) {
  if (rawLines.empty()) return std::nullopt;
  const std::size_t last = rawLines.size() - 1;
  const std::string_view lastLine = rawLines[last];
  const std::string_view mnemonic = ColumnText(lastLine, kMnemonicColumns);

  StepReading step;
  step.firstLine = last;
  while (step.firstLine > 0 &&
         ColumnText(rawLines[step.firstLine - 1], kMnemonicColumns) == mnemonic)
    --step.firstLine;
  const std::string_view firstLine = rawLines[step.firstLine];

  const auto drt = ColumnSeconds(lastLine, format);
  const auto uFirst = ColumnNumber(firstLine, kUColumns);
  const auto iFirst = ColumnNumber(firstLine, kCurrentColumns);
  const auto uLast = ColumnNumber(lastLine, kUColumns);
  if (!drt || !uFirst || !iFirst || !uLast) return std::nullopt;
  step.drtHours = *drt / 3600;
  step.uFirst = *uFirst;
  step.iFirst = *iFirst;
  step.uLast = *uLast;
  // Example: uFirst 2.7 and uLast 0.7 give u90 = 0.7 + 2.0·0.9 = 2.5 and u10 = 0.9.
  step.u90 = step.uLast + (step.uFirst - step.uLast) * 0.9;
  step.u10 = step.uLast + (step.uFirst - step.uLast) * 0.1;

  double tPrev = 0, weighted = 0, span = 0;
  bool below90 = false, below10 = false;
  for (std::size_t k = step.firstLine; k <= last; ++k) {
    const std::string_view line = rawLines[k];
    const auto seconds = ColumnSeconds(line, format);
    const auto u = ColumnNumber(line, kUColumns);
    const auto r = ColumnNumber(line, kEsrColumns);
    // One unreadable line makes the whole reading fail.
    if (!seconds || !u || !r) return std::nullopt;
    const double t = *seconds / 3600;
    // tPrev starts at 0, so the first line's weight is its whole time. A line with zero ESR adds
    // nothing to the sum and is left out of the span.
    const double dt = t - tPrev;
    weighted += dt * *r;
    if (*r != 0) span += dt;
    if (!below90 && *u < step.u90) {
      below90 = true;
      // Once crossed, the threshold is replaced by the measured voltage at the crossing, which
      // StepCapacitance then uses.
      step.u90 = *u;
      step.t90 = t;
    }
    if (!below10 && *u < step.u10) {
      below10 = true;
      step.u10 = *u;
      step.t10 = t;
    }
    tPrev = t;
  }
  step.esra = span != 0 ? weighted / span : 0.0;
  return step;
}

double StepCapacitance(const StepReading& step, double stepChargeMah) {
  // mAh over hours, times 0.001, gives the mean current in amperes; a zero duration gives 0.
  const double iavg = step.drtHours != 0 ? 0.001 * stepChargeMah / step.drtHours : 0.0;
  if (step.u90 == step.u10) return 0.0;
  // The time difference in hours times 3600 gives seconds, so the result is amperes times seconds
  // over volts.
  return (step.t90 - step.t10) * iavg / (step.u90 - step.u10) * 3600;
}

}  // namespace rod::engine

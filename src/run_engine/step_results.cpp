#include "run_engine/step_results.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"
#include "run_engine/result_rows.h"
#include "run_engine/step_readback.h"

namespace rod::engine {

namespace {

// Values below these are noise and stay out of the cycle's means.
constexpr double kEsrFloor = 9e-6;
constexpr double kCapacitanceFloor = 9e-7;

bool OneOf(std::string_view x, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), x) != set.end();
}

// The resistance of the jump from the previous step's end to this step's start, Ω (V / mA
// × 1000); 0 when there was no previous step or no current change.
double TransitionResistance(double uFrom, double uTo, double iFrom, double iTo) {
  if (uFrom == 0) return 0.0;
  const double di = std::fabs(iTo - iFrom);
  return di != 0 ? std::fabs(uTo - uFrom) / di * 1000 : 0.0;
}

bool MakesEsrc(std::string_view x, std::string_view previousRow) {
  return (x == kChargeCc && previousRow != kDischargeCcMinus) ||
         (x == kChargeCp && previousRow != kDischargeCpMinus) ||
         OneOf(x, {kDischargeCcMinus, kDischargeCpMinus, kDischargeCrMinus});
}

bool MakesEsrd(std::string_view x, std::string_view previousRow) {
  return (x == kChargeCcMinus && previousRow != kDischargeCc) ||
         (x == kChargeCpMinus && previousRow != kDischargeCp) ||
         OneOf(x, {kDischargeCc, kDischargeCp, kDischargeCr});
}

void AddIfAbove(double value, double floor, double& sum, std::int64_t& count) {
  if (value > floor) {
    sum += value;
    ++count;
  }
}

// A new step begins at every step end, read back or not: its duty indices become A.
void BeginStep(StepState& step, const PointForResults& point) {
  step.dutyB = step.dutyA;
  step.dutyA = point.duty;
}

bool SaveForRow(std::string_view row, const SaveParams& params) {
  const auto cycle = ParseInteger(LeadingText(row, 8));
  if (!cycle || *cycle < 0 || *cycle > 0xFFFFFFFFLL) return false;
  return SaveDecision(static_cast<std::uint32_t>(*cycle), params);
}

}  // namespace

void RestoreStepTotals(StepState& step, std::string_view lastRawLine) {
  if (step.q == 0) step.q = ColumnNumber(lastRawLine, kQColumns).value_or(0.0);
  if (step.e == 0) step.e = ColumnNumber(lastRawLine, kEColumns).value_or(0.0);
}

StepEnd CloseStepIfEnded(std::span<const std::string> rawLines, std::string_view lastCycleLine,
                         const PointForResults& point, double previousTime,
                         const ResultsOptions& options, StepState& step, CycleAccumulators& cycle) {
  StepEnd out;
  const std::string_view lastLine = rawLines.empty() ? std::string_view{} : rawLines.back();
  const std::string_view x = ColumnText(lastLine, kMnemonicColumns);
  if (x == point.mnemonic && !(point.seconds < previousTime)) return out;
  out.ended = true;

  const auto reading = ReadFinishedStep(rawLines, options.timeFormat);
  if (!reading) {
    // What ends here may be the header (the first point of a test). The new step begins all
    // the same: without its duty indices, the transition at the end of the step after it
    // would take this step's printed, duty-scaled current as the previous current.
    if (options.cycleResults) BeginStep(step, point);
    return out;
  }
  const double c = StepCapacitance(*reading, step.q);
  if (!options.cycleResults) {
    out.computed = true;
    return out;
  }

  // Worked on copies and committed at the end, so that an abandoned step writes and sums
  // nothing.
  StepState s = step;
  CycleAccumulators acc = cycle;
  const std::string_view key = LeadingText(lastCycleLine, 8);

  s.iPrev = s.iPrev / CurrentDutyFactor(s.dutyB.period, s.dutyB.pulse);
  const double iRaw = reading->iFirst / CurrentDutyFactor(s.dutyA.period, s.dutyA.pulse);
  BeginStep(s, point);
  const std::string_view previousRow = ColumnText(lastCycleLine, kMnemonicColumns);
  double esrc = 0, esrd = 0;
  if (MakesEsrc(x, previousRow))
    esrc = TransitionResistance(s.uPrev, reading->uFirst, s.iPrev, iRaw);
  if (MakesEsrd(x, previousRow))
    esrd = TransitionResistance(s.uPrev, reading->uFirst, s.iPrev, iRaw);

  const std::string head(LeadingText(lastLine, 43));
  bool save = SaveForRow(head, options.save);
  if (LeadingText(lastCycleLine, 8) == LeadingText(head, 8) && previousRow == kCycleSummary)
    save = false;  // the cycle's summary is already written

  StepFigures figures;
  figures.esra = std::min(reading->esra, kEsrLimit);
  figures.q = std::clamp(s.q, -kTotalLimit, kTotalLimit);
  figures.e = std::clamp(s.e, -kTotalLimit, kTotalLimit);
  figures.c = x == kDischargeCc ? std::clamp(c, -kCapacitanceLimit, kCapacitanceLimit) : 0.0;
  figures.esrc = std::min(esrc, kEsrLimit);
  figures.esrd = std::min(esrd, kEsrLimit);
  const std::string row = FormatStepRow(lastLine, figures);

  const auto uEnd = ColumnNumber(row, kUColumns);
  const auto iEnd = ColumnNumber(row, kCurrentColumns);
  if (!uEnd || !iEnd) {
    BeginStep(step, point);
    return out;
  }
  s.lastStepMnemonic = std::string(ColumnText(row, kMnemonicColumns));
  s.uPrev = *uEnd;
  s.iPrev = *iEnd;

  if (options.everyStep) {
    if (save && LeadingText(row, 8) != key) out.cycleLines.emplace_back();
    if (save) out.cycleLines.push_back(row);
  }

  if (const auto seconds = ColumnSeconds(row, options.timeFormat)) acc.hours += *seconds / 3600;
  AddIfAbove(figures.esra, kEsrFloor, acc.esraSum, acc.esraCount);
  AddIfAbove(figures.c, kCapacitanceFloor, acc.cSum, acc.cCount);
  AddIfAbove(figures.esrc, kEsrFloor, acc.esrcSum, acc.esrcCount);
  AddIfAbove(figures.esrd, kEsrFloor, acc.esrdSum, acc.esrdCount);
  s.q = 0;
  s.e = 0;

  if (CycleField(point.cycle) != LeadingText(row, 8) || point.mnemonic == kTestEnd) {
    const std::string summary = FormatCycleRow(LeadingText(row, 8), acc.hours, lastLine,
                                               SummariseCycle(acc), options.timeFormat);
    if (save) out.cycleLines.push_back(summary);
    acc = CycleAccumulators{};
    out.cycleClosed = true;
  }

  step = std::move(s);
  cycle = acc;
  out.computed = true;
  return out;
}

StepTotals IntegratePoint(StepState& step, CycleAccumulators& cycle, std::string_view lastRawLine,
                          const PointForResults& point, TimeFormat format) {
  const double tL = ColumnSeconds(lastRawLine, format).value_or(0.0);
  const double uL = ColumnNumber(lastRawLine, kUColumns).value_or(point.u);
  const double iL = ColumnNumber(lastRawLine, kCurrentColumns).value_or(point.currentMa);
  const double dt = (point.seconds - tL) / 3600;
  const double dq = dt * (point.currentMa + iL) * 0.5;
  const double de = dt * (uL * iL + point.u * point.currentMa) * 0.5;
  step.q += dq;
  step.e += de;
  (dq >= 0 ? cycle.qCharge : cycle.qDischarge) += dq;
  (de >= 0 ? cycle.eCharge : cycle.eDischarge) += de;
  step.q = std::clamp(step.q, -kTotalLimit, kTotalLimit);
  step.e = std::clamp(step.e, -kTotalLimit, kTotalLimit);
  return {step.q, step.e};
}

}  // namespace rod::engine

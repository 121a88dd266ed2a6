/*
 * Builds the CycleFile rows: a step row copies the leading RAW columns of the step's last line and
 * appends its figures; a cycle row sums up the accumulated cycle totals, clamped to their column
 * limits.
 */
#include "run_engine/result_rows.h"

#include <algorithm>

#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"

namespace rod::engine {

namespace {

// An empty average reads 0 rather than dividing by zero.
double Mean(double sum, std::int64_t count) {
  return count != 0 ? sum / static_cast<double>(count) : 0.0;
}

double Within(double x, double limit) {
  return std::clamp(x, -limit, limit);
}

double Efficiency(double out, double in) {
  // Output over input as a percentage with the output's sign flipped: in 10 and out -9 give 90; no
  // input gives 0, and the result is held to -99.9..999.9.
  const double percent = in != 0 ? -out / in * 100 : 0.0;
  return std::clamp(percent, kEfficiencyMin, kEfficiencyMax);
}

// The U and current columns of a RAW row (28..34 and 35..43) together.
constexpr Columns kULastAndCurrent{28, 43};

}  // namespace

std::string FormatStepRow(std::string_view lastRawLine, const StepFigures& figures) {
  std::string row(LeadingText(lastRawLine, 43));
  row += FormatR(figures.esra);
  row += FormatQE(figures.q);
  row += FormatQE(figures.e);
  row += FormatC(figures.c);
  row += FormatR(figures.esrc);
  row += FormatR(figures.esrd);
  return row;
}

CycleSummary SummariseCycle(const CycleAccumulators& cycle) {
  CycleSummary s;
  s.meanEsra = Within(Mean(cycle.esraSum, cycle.esraCount), kEsrLimit);
  s.qDischarge = Within(cycle.qDischarge, kTotalLimit);
  s.eDischarge = Within(cycle.eDischarge, kTotalLimit);
  s.meanC = Within(Mean(cycle.cSum, cycle.cCount), kCapacitanceLimit);
  s.meanEsrc = Within(Mean(cycle.esrcSum, cycle.esrcCount), kEsrLimit);
  s.meanEsrd = Within(Mean(cycle.esrdSum, cycle.esrdCount), kEsrLimit);
  // Charge in plus charge out, per hour: qCharge 100 and qDischarge -95 over 2 h give 2.5; a zero
  // duration gives 0.
  const double ilk = cycle.hours != 0 ? (cycle.qCharge + cycle.qDischarge) / cycle.hours : 0.0;
  s.leakageMa = Within(ilk, kTotalLimit);
  s.efq = Efficiency(cycle.qDischarge, cycle.qCharge);
  s.efe = Efficiency(cycle.eDischarge, cycle.eCharge);
  return s;
}

std::string FormatCycleRow(std::string_view cycleField, double hours, std::string_view lastRawLine,
                           const CycleSummary& summary, TimeFormat format) {
  std::string row(cycleField);
  row += kCycleSummary;
  row += FormatCycleDurationField(hours, format);
  row += ColumnText(lastRawLine, kULastAndCurrent);
  row += FormatR(summary.meanEsra);
  row += FormatQE(summary.qDischarge);
  row += FormatQE(summary.eDischarge);
  row += FormatC(summary.meanC);
  row += FormatR(summary.meanEsrc);
  row += FormatR(summary.meanEsrd);
  row += FormatQE(summary.leakageMa);
  row += FormatEF(summary.efq);
  row += FormatEF(summary.efe);
  return row;
}

}  // namespace rod::engine

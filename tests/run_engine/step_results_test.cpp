#include "run_engine/step_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "run_engine/intake_rules.h"
#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"
#include "run_engine/result_rows.h"
#include "run_engine/results_header.h"
#include "run_engine/step_readback.h"

namespace rod::engine {
namespace {

std::string_view Last(const std::vector<std::string>& lines) {
  return lines.empty() ? std::string_view{} : std::string_view(lines.back());
}

HeaderInputs Header() {
  HeaderInputs in;
  in.serverIp = "10.0.0.2";
  in.objectName = "Cell";
  in.rawPeriodText = "По изм.";
  return in;
}

// The results' side of the point intake over two line lists: step end, RawFile rotation on a
// new cycle, step separator, integration and the RAW row, in that order.
struct ResultsRun {
  std::vector<std::string> raw = RawHeaderLines(Header());
  std::vector<std::string> cycles = CycleHeaderLines(Header(), "01.02.2024", "10:00:00");
  StepState step;
  CycleAccumulators acc;
  ResultsOptions options{.cycleResults = true};
  double previousTime = 0;
  int cyclesClosed = 0;

  StepEnd Take(std::uint32_t cycle, std::string_view mnemonic, double seconds, double u,
               double currentMa, double esr = 0, DutyIndices duty = {}) {
    const PointForResults p{mnemonic, seconds, u, currentMa, cycle, duty};
    RestoreStepTotals(step, Last(raw));
    StepEnd end = CloseStepIfEnded(raw, Last(cycles), p, previousTime, options, step, acc);
    cycles.insert(cycles.end(), end.cycleLines.begin(), end.cycleLines.end());
    if (end.cycleClosed) ++cyclesClosed;
    if (LeadingText(Last(raw), 8) != CycleField(cycle)) raw = RawHeaderLines(Header());
    if (ColumnText(Last(raw), kMnemonicColumns) != mnemonic || seconds < previousTime)
      raw.emplace_back();
    const StepTotals totals = IntegratePoint(step, acc, Last(raw), p, options.timeFormat);
    raw.push_back(FormatRawRow({cycle, mnemonic, seconds, u, currentMa, esr, totals.q, totals.e},
                               options.timeFormat));
    previousTime = seconds;
    return end;
  }

  // Rows every second from 0 to `seconds`, U linear from u0 to u1, constant current.
  void Ramp(std::uint32_t cycle, std::string_view mnemonic, int seconds, double u0, double u1,
            double currentMa, DutyIndices duty = {}) {
    for (int t = 0; t <= seconds; ++t)
      Take(cycle, mnemonic, t, u0 + (u1 - u0) * t / seconds, currentMa, 0, duty);
  }
};

// Step row columns past the RAW part.
constexpr Columns kEsraColumns{44, 51};
constexpr Columns kCColumns{70, 78};
constexpr Columns kEsrcColumns{79, 86};
constexpr Columns kEsrdColumns{87, 94};

TEST(StepResults, ConstantCurrentDischargeGivesItsCapacitance) {
  // 2.5 V to 0.5 V in 100 s at -100 mA, a row every second. U90 = 0.5 + 2.0 * 0.9 = 2.3 V and
  // U10 = 0.7 V are first undercut at 11 s (2.28 V) and 91 s (0.68 V).
  // Q = -100 mA * 100 s / 3600 = -2.77778 mAh; E = -100 mA * 1.5 V (mean) * 100 / 3600 h =
  // -4.16667 mWh; Iavg = 0.001 * Q / (100 / 3600 h) = -0.1 A;
  // C = (11 - 91) / 3600 h * -0.1 A / (2.28 - 0.68) V * 3600 = 8 / 1.6 = 5.0 F.
  ResultsRun run;
  run.Ramp(1, kDischargeCc, 100, 2.5, 0.5, -100);
  const StepEnd end = run.Take(1, "    RLX", 0, 0.5, 0);

  EXPECT_TRUE(end.ended);
  EXPECT_TRUE(end.computed);
  EXPECT_FALSE(end.cycleClosed);
  const std::string row =
      "       1  DCHCC      100.00  0.500 -100.000 0.00000 -2.77778 -4.16667 5.000000 0.00000 "
      "0.00000";
  ASSERT_EQ(end.cycleLines, (std::vector<std::string>{"", row}));  // blank line, then the row
  EXPECT_EQ(row.size(), kStepRowWidth);

  // The step's end values become the previous ones; the totals restart for the next step.
  EXPECT_EQ(run.step.uPrev, 0.5);
  EXPECT_EQ(run.step.iPrev, -100.0);
  EXPECT_EQ(run.step.lastStepMnemonic, kDischargeCc);
  EXPECT_EQ(run.step.q, 0.0);  // the relaxation point at 0 s adds nothing
  EXPECT_DOUBLE_EQ(run.acc.hours, 100.0 / 3600);
  EXPECT_EQ(run.acc.cCount, 1);
  EXPECT_NEAR(run.acc.cSum, 5.0, 1e-9);
  EXPECT_EQ(run.acc.esraCount, 0);  // no ESR value in the step: out of the mean
}

TEST(StepResults, CapacitanceIsPrintedOnlyForAConstantCurrentDischarge) {
  for (std::string_view mnemonic : {kDischargeCp, kDischargeCcMinus, kDischargeCr}) {
    ResultsRun run;
    run.Ramp(1, mnemonic, 100, 2.5, 0.5, -100);
    const StepEnd end = run.Take(1, "    RLX", 0, 0.5, 0);
    ASSERT_EQ(end.cycleLines.size(), 2u) << mnemonic;
    EXPECT_EQ(ColumnText(end.cycleLines[1], kCColumns), " 0.000000") << mnemonic;
    EXPECT_EQ(run.acc.cCount, 0) << mnemonic;
  }
}

TEST(StepResults, ChargeAfterADischargeCarriesTheTransitionResistance) {
  // Discharge ends at 0.5 V, -100 mA (no ESR pulses). The charge starts at 0.6 V with 100 mA
  // and ESR pulses of 0.1 s every 1 s: its rows show 100 * (1 / 1.1) = 90.9091 mA, which is
  // scaled back to the step's current before the difference is taken.
  // ESRc = |0.6 - 0.5| V / |100 - (-100)| mA * 1000 = 0.5 Ohm.
  // ESR column 0 for 0..4 s, 0.04 for 5..7 s, 0.07 for 8..10 s; each row weighs the second
  // before it: ESRa = (3 * 0.04 + 3 * 0.07) / 6 = 0.055 Ohm.
  ResultsRun run;
  run.Ramp(1, kDischargeCc, 100, 2.5, 0.5, -100);
  const DutyIndices pulses{1, 0};
  const double shownMa = 100 * static_cast<double>(CurrentDutyFactor(1, 0));
  for (int t = 0; t <= 10; ++t) {
    const double esr = t < 5 ? 0.0 : t < 8 ? 0.04 : 0.07;
    run.Take(1, kChargeCc, t, 0.6 + 0.01 * t, shownMa, esr, pulses);
  }
  EXPECT_EQ(run.step.dutyA, pulses);  // recorded when the charge began
  const StepEnd end = run.Take(1, "    RLX", 0, 0.7, 0);

  ASSERT_EQ(end.cycleLines.size(), 1u);  // same cycle: no blank line
  const std::string& row = end.cycleLines[0];
  EXPECT_EQ(ColumnText(row, kCurrentColumns), "  90.9091");
  EXPECT_NEAR(*ColumnNumber(row, kEsrcColumns), 0.5, 0.000005);
  EXPECT_EQ(ColumnText(row, kEsrcColumns), " 0.50000");
  EXPECT_EQ(ColumnText(row, kEsraColumns), " 0.05500");
  EXPECT_EQ(ColumnText(row, kEsrdColumns), " 0.00000");
  EXPECT_EQ(ColumnText(row, kCColumns), " 0.000000");
  EXPECT_EQ(run.step.dutyB, pulses);
  EXPECT_EQ(run.acc.esrcCount, 1);
  EXPECT_EQ(run.acc.esraCount, 1);
}

// The last step's lines, its end values and the row before it in the cycle file decide which
// transition resistance a step gets.
TEST(StepResults, TransitionResistanceDependsOnTheStepAndTheRowBeforeIt) {
  struct Case {
    std::string_view step;
    std::string_view previousRow;
    double esrc;
    double esrd;
  };
  // |0.6 - 0.5| V / |100 - (-100)| mA * 1000 = 0.5 Ohm where it applies.
  const Case cases[] = {
      {kChargeCc, kDischargeCc, 0.5, 0},
      {kChargeCc, kDischargeCcMinus, 0, 0},
      {kChargeCp, kDischargeCpMinus, 0, 0},
      {kChargeCp, kDischargeCc, 0.5, 0},
      {kDischargeCcMinus, kDischargeCcMinus, 0.5, 0},
      {kDischargeCpMinus, kChargeCc, 0.5, 0},
      {kDischargeCrMinus, "", 0.5, 0},
      {kChargeCcMinus, kDischargeCc, 0, 0},
      {kChargeCcMinus, kChargeCc, 0, 0.5},
      {kChargeCpMinus, kDischargeCp, 0, 0},
      {kChargeCpMinus, kCycleSummary, 0, 0.5},
      {kDischargeCc, kDischargeCc, 0, 0.5},
      {kDischargeCp, "", 0, 0.5},
      {kDischargeCr, kCycleSummary, 0, 0.5},
      {"    RLX", kDischargeCc, 0, 0},
      {"   CHCV", kDischargeCc, 0, 0},
  };
  for (const Case& c : cases) {
    StepState step;
    step.uPrev = 0.5;
    step.iPrev = -100;
    CycleAccumulators acc;
    const std::vector<std::string> raw = {
        "", FormatRawRow({2, c.step, 0, 0.6, 100, 0, 0, 0}, TimeFormat::kSeconds),
        FormatRawRow({2, c.step, 1, 0.7, 100, 0, 0, 0}, TimeFormat::kSeconds)};
    const std::string previous =
        c.previousRow.empty() ? "" : "       1" + std::string(c.previousRow) + "      1.00";
    const PointForResults next{"    ESR", 0, 0.7, 0, 2, {}};
    const StepEnd end = CloseStepIfEnded(raw, previous, next, 1, {.cycleResults = true}, step, acc);
    ASSERT_EQ(end.cycleLines.size(), 2u) << c.step;
    EXPECT_NEAR(*ColumnNumber(end.cycleLines[1], kEsrcColumns), c.esrc, 1e-9) << c.step;
    EXPECT_NEAR(*ColumnNumber(end.cycleLines[1], kEsrdColumns), c.esrd, 1e-9) << c.step;

    // Without an end value of a previous step there is no transition.
    StepState fresh;
    fresh.iPrev = -100;
    const StepEnd first =
        CloseStepIfEnded(raw, previous, next, 1, {.cycleResults = true}, fresh, acc);
    EXPECT_EQ(*ColumnNumber(first.cycleLines[1], kEsrcColumns), 0.0) << c.step;
    EXPECT_EQ(*ColumnNumber(first.cycleLines[1], kEsrdColumns), 0.0) << c.step;
  }
}

TEST(StepResults, CycleRowSumsUpTheCycle) {
  // Cycle 1: charge 36 s at 100 mA and 3.0 V (Q = 1 mAh, E = 3 mWh), discharge 36 s at
  // -1000 mA and 2.0 V (Q = -10 mAh, E = -20 mWh). The first point of cycle 2 ends both.
  // T = 72 s; Ilk = (1 - 10) mAh / 0.02 h = -450 mA; EFq = 10 / 1 * 100 = 1000 %, printed
  // 999.9; EFe = 20 / 3 * 100 = 666.67 %. Constant voltage: no C; no ESR values. The jump
  // from the charge's end to the discharge gives ESRd = |3.0 - 2.0| V / |100 - (-1000)| mA *
  // 1000 = 0.90909 Ohm, the only one of the cycle (the charge had no step before it).
  ResultsRun run;
  run.Ramp(1, kChargeCc, 36, 3.0, 3.0, 100);
  run.Ramp(1, kDischargeCc, 36, 2.0, 2.0, -1000);
  const StepEnd end = run.Take(2, kChargeCc, 0, 2.1, 100);

  EXPECT_TRUE(end.cycleClosed);
  ASSERT_EQ(end.cycleLines.size(), 2u);
  const std::string gnrl =
      "       1   GNRL       72.00  2.000 -1000.00 0.00000 -10.0000 -20.0000 0.000000 0.00000 "
      "0.90909 -450.000 999.9 666.7";
  EXPECT_EQ(end.cycleLines[1], gnrl);
  EXPECT_EQ(gnrl.size(), kCycleRowWidth);
  // The accumulators restart with the new cycle.
  EXPECT_EQ(run.acc.hours, 0.0);
  EXPECT_EQ(run.acc.qCharge, 0.0);
  EXPECT_EQ(run.acc.qDischarge, 0.0);

  // The cycle file: a blank line before each cycle's step rows, the summary after them.
  const std::size_t header = CycleHeaderLines(Header(), "", "").size();
  ASSERT_EQ(run.cycles.size(), header + 4);
  EXPECT_EQ(run.cycles[header], "");
  EXPECT_EQ(ColumnText(run.cycles[header + 1], kMnemonicColumns), kChargeCc);
  EXPECT_EQ(ColumnText(run.cycles[header + 2], kMnemonicColumns), kDischargeCc);
  EXPECT_EQ(run.cycles[header + 3], gnrl);
  EXPECT_EQ(run.cyclesClosed, 1);
}

TEST(StepResults, PerCycleModeWritesOnlySummaryRows) {
  ResultsRun run;
  run.options.everyStep = false;
  for (std::uint32_t cycle = 1; cycle <= 2; ++cycle) {
    run.Ramp(cycle, kChargeCc, 36, 3.0, 3.0, 100);
    run.Ramp(cycle, kDischargeCc, 36, 2.0, 2.0, -1000);
  }
  run.Take(3, kChargeCc, 0, 2.1, 100);

  const std::size_t header = CycleHeaderLines(Header(), "", "").size();
  ASSERT_EQ(run.cycles.size(), header + 2);
  EXPECT_EQ(LeadingText(run.cycles[header], 15), "       1   GNRL");
  EXPECT_EQ(LeadingText(run.cycles[header + 1], 15), "       2   GNRL");
}

TEST(StepResults, TestEndClosesTheStepAndTheCycle) {
  ResultsRun run;
  run.Ramp(3, kDischargeCc, 10, 2.0, 1.9, -100);
  const StepEnd end = run.Take(3, kTestEnd, 0, 1.9, 0);
  EXPECT_TRUE(end.cycleClosed);
  ASSERT_EQ(end.cycleLines.size(), 3u);  // blank line, step row, cycle row
  EXPECT_EQ(LeadingText(end.cycleLines[1], 15), "       3  DCHCC");
  EXPECT_EQ(LeadingText(end.cycleLines[2], 15), "       3   GNRL");

  // The "    END" step that a later point closes belongs to a cycle already summed up.
  const std::size_t lines = run.cycles.size();
  const StepEnd after = run.Take(3, "   IDLE", 0, 1.9, 0);
  EXPECT_TRUE(after.computed);
  EXPECT_TRUE(after.cycleLines.empty());
  EXPECT_EQ(run.cycles.size(), lines);
}

TEST(StepResults, UnsavedCyclesAreSummedButNotWritten) {
  ResultsRun run;
  run.options.save = {10, 2, false};  // every 2nd of 10
  run.Ramp(3, kDischargeCc, 10, 2.0, 1.9, -100);
  const StepEnd end = run.Take(4, kChargeCc, 0, 1.9, 100);
  EXPECT_TRUE(end.computed);
  EXPECT_TRUE(end.cycleClosed);
  EXPECT_TRUE(end.cycleLines.empty());
  EXPECT_EQ(run.step.uPrev, 1.9);  // the step still counts as the previous one
}

TEST(StepResults, WithoutCycleResultsTheChargeRunsOnOverAllSteps) {
  // -100 mA for 36 s, then +50 mA for 36 s: -1 mAh, then -1 + 0.5 = -0.5 mAh.
  ResultsRun run;
  run.options.cycleResults = false;
  run.Ramp(1, kDischargeCc, 36, 2.0, 2.0, -100);
  run.Ramp(1, kChargeCc, 36, 2.0, 2.0, 50);
  const StepEnd end = run.Take(2, "    RLX", 0, 2.0, 0);
  EXPECT_TRUE(end.ended);
  EXPECT_TRUE(end.cycleLines.empty());
  EXPECT_FALSE(end.cycleClosed);
  EXPECT_EQ(ColumnText(run.raw.back(), kQColumns), " -0.50000");
  EXPECT_EQ(run.cycles.size(), CycleHeaderLines(Header(), "", "").size());
}

TEST(StepResults, AStepThatCannotBeReadBackWritesAndSumsNothing) {
  // The first step after the header has the header as its "previous step".
  ResultsRun run;
  const StepEnd first = run.Take(1, kDischargeCc, 0, 2.5, -100, 0, {1, 0});
  EXPECT_TRUE(first.ended);
  EXPECT_FALSE(first.computed);
  EXPECT_TRUE(first.cycleLines.empty());

  // A damaged line inside the step abandons the whole unit.
  run.Ramp(1, kDischargeCc, 10, 2.5, 2.4, -100);
  run.raw[run.raw.size() - 3].replace(43, 8, " garbage");
  const StepState step = run.step;
  const CycleAccumulators acc = run.acc;
  const StepEnd end = CloseStepIfEnded(run.raw, Last(run.cycles), {"    RLX", 0, 2.4, 0, 1, {2, 3}},
                                       10, run.options, run.step, run.acc);
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.computed);
  EXPECT_TRUE(end.cycleLines.empty());
  EXPECT_EQ(run.step.q, step.q);
  EXPECT_EQ(run.step.uPrev, step.uPrev);
  EXPECT_EQ(run.step.iPrev, step.iPrev);
  EXPECT_EQ(run.acc.hours, acc.hours);
  EXPECT_EQ(run.acc.qDischarge, acc.qDischarge);
  // The new step has begun all the same.
  EXPECT_EQ(run.step.dutyA, (DutyIndices{2, 3}));
}

TEST(StepResults, TheFirstStepsPulsesAreTakenOutOfTheNextTransition) {
  // The test's first step charges at 100 mA with 0.1 s ESR pulses every 1 s, so its rows show
  // 90.9091 mA and it ends at 0.6 V. The discharge after it starts at 0.5 V with -100 mA.
  // ESRd = |0.6 - 0.5| V / |100 - (-100)| mA * 1000 = 0.5 Ohm, not 0.1 / 190.9091 * 1000 =
  // 0.5238 Ohm as with the printed current.
  ResultsRun run;
  const double shownMa = 100 * static_cast<double>(CurrentDutyFactor(1, 0));
  for (int t = 0; t <= 10; ++t)
    run.Take(0, kChargeCc, t, 0.5 + 0.01 * t, shownMa, 0, {1, 0});
  run.Ramp(0, kDischargeCc, 10, 0.5, 0.4, -100);
  const StepEnd end = run.Take(0, "    RLX", 0, 0.4, 0);
  ASSERT_EQ(end.cycleLines.size(), 1u);
  EXPECT_EQ(ColumnText(end.cycleLines[0], kEsrdColumns), " 0.50000");
}

TEST(StepResults, AStepClockRestartEndsAStepOfTheSameMode) {
  ResultsRun run;
  run.Ramp(1, kDischargeCc, 10, 2.5, 2.4, -100);
  const StepEnd same = run.Take(1, kDischargeCc, 11, 2.39, -100);
  EXPECT_FALSE(same.ended);
  const StepEnd restart = run.Take(1, kDischargeCc, 0, 2.39, -100);
  EXPECT_TRUE(restart.ended);
  ASSERT_EQ(restart.cycleLines.size(), 2u);
  EXPECT_EQ(ColumnText(restart.cycleLines[1], kTimeColumns), "       11.00");
}

TEST(ReadFinishedStep, FindsTheStepsFirstLineAndThresholds) {
  const auto row = [](std::string_view m, double t, double u, double ma, double esr) {
    return FormatRawRow({1, m, t, u, ma, esr, 0, 0}, TimeFormat::kSeconds);
  };
  // Earlier steps and the separator stay out; the first line of the list starts a step too.
  const std::vector<std::string> lines = {
      row(kDischargeCc, 5, 1.0, -10, 0), "",
      row(kChargeCc, 2, 1.0, 20, 0.1),   row(kChargeCc, 4, 1.2, 20, 0.3),
      row(kChargeCc, 6, 1.4, 20, 0),
  };
  const auto step = ReadFinishedStep(lines, TimeFormat::kSeconds);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->firstLine, 2u);
  EXPECT_DOUBLE_EQ(step->drtHours, 6.0 / 3600);
  EXPECT_EQ(step->uFirst, 1.0);
  EXPECT_EQ(step->iFirst, 20.0);
  EXPECT_EQ(step->uLast, 1.4);
  // Rising voltage: the first line is already below both thresholds (1.04 and 1.36 V).
  EXPECT_EQ(step->u90, 1.0);
  EXPECT_EQ(step->u10, 1.0);
  EXPECT_EQ(StepCapacitance(*step, 1.0), 0.0);
  // ESR weighted by the time before each row: (2 * 0.1 + 2 * 0.3) / (2 + 2) = 0.2 Ohm.
  EXPECT_DOUBLE_EQ(step->esra, 0.2);

  const std::vector<std::string> whole(lines.begin() + 2, lines.end());
  EXPECT_EQ(ReadFinishedStep(whole, TimeFormat::kSeconds)->firstLine, 0u);
  EXPECT_FALSE(ReadFinishedStep({}, TimeFormat::kSeconds));
}

TEST(IntegratePoint, AddsTrapezoidsFromTheLastRowAndARectangleAtAStepStart) {
  StepState step;
  CycleAccumulators acc;
  // From the separator at 5 s with 20 mA and 2 V: 5/3600 h * 20 mA = 0.0277778 mAh and
  // 5/3600 h * 40 mW = 0.0555556 mWh.
  StepTotals t =
      IntegratePoint(step, acc, "", {kChargeCc, 5, 2.0, 20, 1, {}}, TimeFormat::kSeconds);
  EXPECT_NEAR(t.q, 5.0 / 3600 * 20, 1e-12);
  EXPECT_NEAR(t.e, 5.0 / 3600 * 40, 1e-12);

  // From a row at 10 s, 1.000 V, 50 mA to 20 s, 1.2 V, 70 mA: 10/3600 h * (50 + 70) / 2 mA
  // and 10/3600 h * (1.0 * 50 + 1.2 * 70) / 2 mW.
  step = {};
  acc = {};
  const std::string last = FormatRawRow({1, kChargeCc, 10, 1.0, 50, 0, 0, 0}, TimeFormat::kSeconds);
  t = IntegratePoint(step, acc, last, {kChargeCc, 20, 1.2, 70, 1, {}}, TimeFormat::kSeconds);
  EXPECT_NEAR(t.q, 10.0 / 3600 * 60, 1e-12);
  EXPECT_NEAR(t.e, 10.0 / 3600 * 67, 1e-12);
  EXPECT_NEAR(acc.qCharge, t.q, 1e-12);
  EXPECT_EQ(acc.qDischarge, 0.0);

  // Discharge increments go to the discharge sums; the step totals stay within the columns.
  step.q = -9999998;
  t = IntegratePoint(step, acc, last, {kChargeCc, 20, 1.2, -9999999, 1, {}}, TimeFormat::kSeconds);
  EXPECT_EQ(t.q, -9999999.0);
  EXPECT_LT(acc.qDischarge, 0.0);
}

TEST(RestoreStepTotals, TakesTheTotalsOfAReloadedLineOnlyWhenZero) {
  const std::string line = "      12  DCHCC      125.50  2.457 -100.000 0.01230 -3.48611 -8.70000";
  StepState step;
  RestoreStepTotals(step, line);
  EXPECT_EQ(step.q, -3.48611);
  EXPECT_EQ(step.e, -8.7);
  step.q = 1.5;
  step.e = 0;
  RestoreStepTotals(step, "");
  EXPECT_EQ(step.q, 1.5);
  EXPECT_EQ(step.e, 0.0);
}

TEST(CycleSummary, ClampsTheEfficienciesAndCopesWithoutDischarge) {
  CycleAccumulators acc;
  acc.hours = 2;
  acc.qCharge = 3;  // no discharge: EFq 0, Ilk = 3 mAh / 2 h
  CycleSummary s = SummariseCycle(acc);
  EXPECT_EQ(s.efq, 0.0);
  EXPECT_EQ(s.leakageMa, 1.5);
  EXPECT_EQ(s.qDischarge, 0.0);

  acc.eCharge = 1;
  acc.eDischarge = 5;  // an odd sign gives -500 %: held at -99.9
  EXPECT_EQ(SummariseCycle(acc).efe, -99.9);
  acc.eDischarge = -20;  // 2000 %: held at 999.9
  EXPECT_EQ(SummariseCycle(acc).efe, 999.9);
  acc.esraSum = 0.3;
  acc.esraCount = 2;
  EXPECT_DOUBLE_EQ(SummariseCycle(acc).meanEsra, 0.15);
  EXPECT_EQ(SummariseCycle(CycleAccumulators{}).meanEsra, 0.0);
}

}  // namespace
}  // namespace rod::engine

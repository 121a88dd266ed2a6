#include "run_engine/point_intake.h"

#include <string>
#include <string_view>

#include "app/main_window.h"
#include "app/timers.h"
#include "display/charts.h"
#include "run_engine/mode_code.h"
#include "run_engine/raw_layout.h"
#include "run_engine/recovery_file.h"
#include "run_engine/results_output.h"
#include "run_engine/run_hooks.h"
#include "run_engine/step_results.h"

namespace rod::engine {

namespace {

// The analysis chart re-reads the cycle rows this long after a cycle closes.
constexpr int kAnalysisRedrawAfterCycleMs = 2000;

std::string_view LastLine(const ui::Memo& memo) {
  return memo.Lines().empty() ? std::string_view{} : std::string_view(memo.Lines().back());
}

}  // namespace

std::optional<std::uint16_t> TakeDataFrame(app::MainWindow& mw,
                                           std::span<const std::uint8_t, kDataFrameBytes> frame) {
  const DecodedDataFrame decoded = DecodeDataFrame(frame);
  return TakePoints(mw, std::span(decoded.points).first(decoded.count), decoded.ackWord);
}

std::optional<std::uint16_t> TakePoints(app::MainWindow& mw,
                                        std::span<const MeasurementPoint> points,
                                        std::uint16_t ackWord) {
  const std::uint16_t stored = mw.run.intake.ring.writePosition;
  const std::uint64_t cycles = mw.run.cyclesClosed;
  const std::string rawName = mw.run.rawFile.name;
  HoldRawLines(mw);
  bool acknowledge = false;
  for (const MeasurementPoint& point : points) {
    const PointOutcome outcome = TakePoint(mw, point);
    if (outcome == PointOutcome::kKeptNowhere) break;
    if (outcome == PointOutcome::kAcknowledge) acknowledge = true;
  }
  WriteHeldRawLines(mw);
  // Every point stored changed the state; it must be on disk before the acknowledgement that
  // releases the frame's records goes out. The journal alone does not do when the RawFile was
  // renamed (the first cycle's file): a restart would not match it to the settings' name and
  // would start that file afresh without the released rows.
  if (mw.run.intake.ring.writePosition != stored)
    KeepRunState(mw, mw.run.cyclesClosed != cycles || mw.run.rawFile.name != rawName);
  if (!acknowledge) return std::nullopt;
  return ackWord;
}

PointOutcome TakePoint(app::MainWindow& mw, const MeasurementPoint& point) {
  RunEngine& run = mw.run;
  IntakeState& intake = run.intake;

  if (run.rawFile.name.empty()) {
    // No results files: the record goes to the recovery file, and is acknowledged only
    // once it is there.
    if (!KeepInRecovery(mw, point)) return PointOutcome::kKeptNowhere;
    return PointOutcome::kAcknowledge;
  }
  if (!run.recovery.name.empty()) EndRecovery(run.recovery);

  // The step table must have been built from the editor; the instrument sends again.
  if (!mw.program.RefreshDone) return PointOutcome::kNotTaken;

  if (PointRingHolds(intake.ring, point)) return PointOutcome::kAcknowledge;
  PointRingStore(intake.ring, point);
  if (!CheckCycleContinuity(intake.previousCycle, point.cycle)) return PointOutcome::kNotTaken;

  const std::string_view mnemonic = ModeMnemonic(point.mode);
  const double seconds = PointSeconds(point);
  UpdateRunningEsr(intake.esr, point.du, point.i);
  display::ChartAddPoint(mw, point.cycle, point.mode, intake.esr.value, static_cast<float>(point.i),
                         static_cast<float>(point.u), static_cast<float>(seconds));

  const PointForResults p{mnemonic,    seconds,
                          point.u,     PointCurrentMa(point),
                          point.cycle, {point.esrPeriodIndex, point.esrPulseIndex}};
  KeepTypedCycleCount(mw);
  const ResultsOptions options = CurrentResultsOptions(mw);

  RestoreStepTotals(run.step, LastLine(mw.form.Memo_Ch1RAWRz));
  const StepEnd end =
      CloseStepIfEnded(mw.form.Memo_Ch1RAWRz.Lines(), LastLine(mw.form.Memo_Ch1ClkRz), p,
                       intake.previousTime, options, run.step, run.cycle);
  for (const std::string& line : end.cycleLines) {
    AppendCycleLine(mw, line);
    if (!line.empty() && run.afterResultsLine)
      run.afterResultsLine(ColumnText(line, kMnemonicColumns) == kCycleSummary
                               ? ResultsEvent::kCycleRow
                               : ResultsEvent::kStepRow);
  }
  if (end.cycleClosed) {
    ++run.cyclesClosed;
    app::ScheduleAnalysisRedraw(mw, kAnalysisRedrawAfterCycleMs);
  }

  RotateRawFile(mw, point.cycle);
  if (mnemonic != ColumnText(LastLine(mw.form.Memo_Ch1RAWRz), kMnemonicColumns) ||
      seconds < intake.previousTime)
    AppendRawLine(mw, "");  // a new step begins
  const StepTotals totals =
      IntegratePoint(run.step, run.cycle, LastLine(mw.form.Memo_Ch1RAWRz), p, options.timeFormat);
  const RawRow row{point.cycle, mnemonic,         seconds,  point.u,
                   p.currentMa, intake.esr.value, totals.q, totals.e};
  AppendRawLine(mw, FormatRawRow(row, options.timeFormat));
  if (run.afterResultsLine) run.afterResultsLine(ResultsEvent::kRawRow);

  intake.previousTime = seconds;
  ++run.pointsTaken;
  return PointOutcome::kAcknowledge;
}

}  // namespace rod::engine

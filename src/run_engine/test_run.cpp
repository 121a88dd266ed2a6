#include "run_engine/test_run.h"

#include "alerts/alert_events.h"
#include "app/main_window.h"
#include "device_link/command_frame.h"
#include "display/charts.h"
#include "run_engine/results_output.h"

namespace rod::engine {

void B_Ch1StartClick(app::MainWindow& mw) {
  RunEngine& run = mw.run;
  WriteCycleHeader(mw);
  NewRawFile(mw);
  // The state of the new test is cleared before it is saved, so that a restart before the
  // first records goes on from the start's state and not from the end of the last test.
  PointRingClear(run.intake.ring);
  run.intake.previousCycle = 0;
  // The previous time and the running ESR carry on: the first point of the new test starts a
  // new step all the same, because its mnemonic or its time differs.
  run.cycle = CycleAccumulators{};
  run.step.uPrev = run.step.iPrev = 0;
  run.step.q = run.step.e = 0;
  run.step.dutyA = run.step.dutyB = DutyIndices{};
  SaveSettings(mw);
  display::ChartClear(mw);
  display::AnalysisRedraw(mw);
  link::SendCommandFrame(mw, {.RunCommand = link::kRunStart,
                              .CycleCount = mw.program.steps.Cycles,
                              .RawPeriod = mw.program.RawPeriod});

  mw.shell.chartObjectName = mw.shell.analysisObjectName = mw.form.Edit_ObjName.text;
}

void B_Ch1StopClick(app::MainWindow& mw) {
  if (!mw.calibration.CalibrationActive) {
    const platform::DateTimeTexts now = mw.host.Now();
    mw.run.terminationLine = "Прервано пользователем: " + now.date + " " + now.time;
    alerts::TestStopped(mw);
  }
  mw.calibration.CalibrationActive = false;
  link::SendCommandFrame(mw, {.RunCommand = link::kRunStop});
  SaveSettings(mw);
}

}  // namespace rod::engine

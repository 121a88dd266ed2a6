// Where the subsystems meet. A subsystem that must reach one above it (the link hands frames
// to the run engine; the engine and the chart pages save settings) declares what it needs in
// its own header; these definitions pass the call on, so no lower folder includes a higher one.

#include "app/main_window.h"
#include "device_link/receive_loop.h"
#include "display/chart_handlers.h"
#include "review/raw_viewer.h"
#include "run_engine/point_intake.h"
#include "run_engine/results_output.h"
#include "run_engine/test_run.h"
#include "settings/run_journal.h"
#include "settings/settings_file.h"

namespace rod {

std::optional<std::uint16_t> link::OnDataFrameConfirmed(
    app::MainWindow& mw, std::span<const std::uint8_t, kDataFrameLength> frame) {
  return engine::TakeDataFrame(mw, frame);
}

void link::EndOfTestFiles(app::MainWindow& mw) {
  engine::EndOfTestResults(mw);
}

void link::SaveSettings(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

void engine::SaveSettings(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

void engine::WriteRunJournal(app::MainWindow& mw) {
  settings::WriteRunJournal(mw);
}

void engine::ResetRawViewer(app::MainWindow& mw) {
  review::ResetViewer(mw);
}

void display::SaveSettings(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

}  // namespace rod

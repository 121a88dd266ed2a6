/*
 * Passes the link's hooks straight on: a confirmed DataFrame goes to engine::TakeDataFrame, whose
 * optional word becomes the new AckValue, and both settings hooks write the same settings file
 * through settings::SaveSettings.
 */
#include "device_link/link_hooks.h"

#include "app/main_window.h"
#include "run_engine/point_intake.h"
#include "run_engine/results_output.h"
#include "settings/settings_file.h"

namespace rod::link {

std::optional<std::uint16_t> OnDataFrameConfirmed(
    app::MainWindow& mw, std::span<const std::uint8_t, kDataFrameLength> frame) {
  return engine::TakeDataFrame(mw, frame);
}

void EndOfTestFiles(app::MainWindow& mw) {
  engine::EndOfTestResults(mw);
}

void SaveSettingsOnConnect(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

void SaveSettingsAfterTest(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

}  // namespace rod::link

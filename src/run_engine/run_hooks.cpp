/*
 * Passes the run engine's needs on to the settings, calibration and RAW viewer code, each by one
 * call or one field.
 */
#include "run_engine/run_hooks.h"

#include "app/main_window.h"
#include "review/raw_viewer.h"
#include "settings/run_journal.h"
#include "settings/settings_file.h"

namespace rod::engine {

void SaveSettingsNow(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

void KeepRunState(app::MainWindow& mw, bool settingsChanged) {
  // A changed setting saves the whole settings file; otherwise only the run journal is written.
  if (settingsChanged)
    settings::SaveSettings(mw);
  else
    settings::WriteRunJournal(mw);
}

bool CalibrationActive(const app::MainWindow& mw) {
  return mw.calibration.CalibrationActive;
}

void EndCalibration(app::MainWindow& mw) {
  mw.calibration.CalibrationActive = false;
}

void ResetRawViewer(app::MainWindow& mw) {
  review::ResetViewer(mw);
}

}  // namespace rod::engine

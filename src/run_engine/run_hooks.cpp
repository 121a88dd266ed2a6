#include "run_engine/run_hooks.h"

#include "app/main_window.h"
#include "review/raw_viewer.h"
#include "settings/run_journal.h"
#include "settings/settings_file.h"

namespace rod::engine {

void SaveSettingsNow(app::MainWindow& mw) {
  settings::SaveSettings(mw);
}

void KeepRunState(app::MainWindow& mw, bool cycleClosed) {
  if (cycleClosed)
    settings::SaveSettings(mw);
  else
    settings::WriteRunJournal(mw);
}

bool CalibrationActive(const app::MainWindow&) {
  return false;  // the calibration wizard's flag, once it lands
}

void EndCalibration(app::MainWindow&) {
  // The calibration wizard's flag is cleared here once it lands.
}

void ResetRawViewer(app::MainWindow& mw) {
  review::ResetViewer(mw);
}

}  // namespace rod::engine

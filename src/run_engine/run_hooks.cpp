#include "run_engine/run_hooks.h"

#include "app/main_window.h"

namespace rod::engine {

void SaveSettingsNow(app::MainWindow&) {
  // The settings file is written here once it lands.
}

bool CalibrationActive(const app::MainWindow&) {
  return false;  // the calibration wizard's flag, once it lands
}

void EndCalibration(app::MainWindow&) {
  // The calibration wizard's flag is cleared here once it lands.
}

void ResetRawViewer(app::MainWindow&) {
  // The RAW viewer forgets its file and cycle here once it lands.
}

}  // namespace rod::engine

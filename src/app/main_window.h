#pragma once
// MainWindow: the one aggregate that owns all state of the application for its whole life.
// Subsystems are free functions over it; each keeps its plain records here.

#include <string>

#include "alerts/alert_state.h"
#include "app/host.h"
#include "app/messages.h"
#include "app/timers.h"
#include "calibration/calibration_state.h"
#include "device_link/link_state.h"
#include "display/chart_state.h"
#include "review/review_state.h"
#include "run_engine/run_state.h"
#include "settings/settings_state.h"
#include "test_program/program_state.h"
#include "ui/form.h"

namespace rod::app {

// The window's own state (saved position, chart object names).
struct ShellState {
  int savedTop = 10;
  int savedLeft = 10;
  bool positionPending = true;
  std::string chartObjectName;     // ChartObjectName
  std::string analysisObjectName;  // AnalysisObjectName
};

// The form described with the initial texts of the subsystems: the results page shows the
// headers of the files written with the time as "ЧЧЧ:ММ:СС.0" until the display tick shows
// those of the chosen format.
ui::FormDescription DescribeForm(ui::Form& form);

struct MainWindow {
  explicit MainWindow(Host& host);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  Host& host;
  ui::Form form;
  ui::FormDescription description;  // rows point into `form`
  TimerTable timers;
  MessageQueue messages;
  ShellState shell;
  link::DeviceLink link;
  program::ProgramState program;
  engine::RunEngine run;
  settings::SettingsState settings;
  review::ReviewState review;
  calibration::CalibrationState calibration;
  display::ChartState chart;        // the charge-discharge chart
  display::AnalysisState analysis;  // the analysis chart
  alerts::AlertState alerts;        // the --on-event command and what it was told
};

}  // namespace rod::app

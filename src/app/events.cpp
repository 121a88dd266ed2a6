/*
 * Builds one list that binds each control name and event kind to the handler of the subsystem that
 * owns it, and finds a handler by a linear search of that list. The chart entries come from the
 * display subsystem's own list, so they sit between the calibration buttons and the results
 * export. The list is built on first use and kept for the program's life.
 */
#include "app/events.h"

#include "app/shell.h"
#include "calibration/calibration_wizard.h"
#include "device_link/connection.h"
#include "display/chart_handlers.h"
#include "review/cycle_file_open.h"
#include "review/raw_viewer.h"
#include "review/results_export_button.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "test_program/program_file.h"

namespace rod::app {

namespace {

// FindEventHandler returns the first match, so if a control were listed twice with the same kind,
// only its earlier handler would ever run.
std::vector<EventBinding> BuildTable() {
  std::vector<EventBinding> t;
  t.push_back({"PageControl", EventKind::kChange, &PageControlChange});
  t.push_back({"BConnect", EventKind::kClick, &link::BConnectClick});
  t.push_back({"BDisconnect", EventKind::kClick, &link::BDisconnectClick});
  t.push_back({"CheckBoxAutoConnect", EventKind::kClick, &link::CheckBoxAutoConnectClick});
  t.push_back({"B_PrgLoadCh1", EventKind::kClick, &program::B_PrgLoadCh1Click});
  t.push_back({"B_PrgSaveCh1", EventKind::kClick, &program::B_PrgSaveCh1Click});
  t.push_back({"B_Ch1File", EventKind::kClick, &engine::B_Ch1FileClick});
  t.push_back({"B_Ch1Start", EventKind::kClick, &engine::B_Ch1StartClick});
  t.push_back({"B_Ch1Stop", EventKind::kClick, &engine::B_Ch1StopClick});
  t.push_back({"ButtonRAWOpn", EventKind::kClick, &review::ButtonRAWOpnClick});
  t.push_back({"ButtonRawViewM1000", EventKind::kClick, &review::ButtonRawViewM1000Click});
  t.push_back({"ButtonRawViewM100", EventKind::kClick, &review::ButtonRawViewM100Click});
  t.push_back({"ButtonRawViewM10", EventKind::kClick, &review::ButtonRawViewM10Click});
  t.push_back({"ButtonRawViewM1", EventKind::kClick, &review::ButtonRawViewM1Click});
  t.push_back({"ButtonRawViewP1", EventKind::kClick, &review::ButtonRawViewP1Click});
  t.push_back({"ButtonRawViewP10", EventKind::kClick, &review::ButtonRawViewP10Click});
  t.push_back({"ButtonRawViewP100", EventKind::kClick, &review::ButtonRawViewP100Click});
  t.push_back({"ButtonRawViewP1000", EventKind::kClick, &review::ButtonRawViewP1000Click});
  t.push_back({"BClkRzOpn", EventKind::kClick, &review::BClkRzOpnClick});
  t.push_back({"EditPASSWORD", EventKind::kChange, &calibration::EditPASSWORDChange});
  t.push_back({"ButtonClStart", EventKind::kClick, &calibration::ButtonClStartClick});
  t.push_back({"ButtonClEn", EventKind::kClick, &calibration::ButtonClEnClick});
  t.push_back({"ButtonClAcpt", EventKind::kClick, &calibration::ButtonClAcptClick});
  t.push_back({"ButtonClNext", EventKind::kClick, &calibration::ButtonClNextClick});
  t.push_back({"ButtonClAbort", EventKind::kClick, &calibration::ButtonClAbortClick});
  // Each chart entry says whether it is a change, and any other entry is bound as a click: an
  // entry with change false becomes kClick.
  for (const auto& e : display::ChartEvents())
    t.push_back({e.control, e.change ? EventKind::kChange : EventKind::kClick, e.handler});
  t.push_back({"ButtonRAWExp", EventKind::kClick, &review::ButtonRAWExpClick});
  return t;
}

}  // namespace

const std::vector<EventBinding>& EventTable() {
  // A function-local static is built once, on the first call, and lives to the program's end, so
  // pointers into it stay valid.
  static const std::vector<EventBinding> kTable = BuildTable();
  return kTable;
}

// The returned pointer points into the static table rather than to a copy, so the caller may keep
// it after this call returns.
const std::function<void(MainWindow&)>* FindEventHandler(std::string_view control, EventKind kind) {
  for (const auto& e : EventTable())
    if (e.kind == kind && e.control == control) return &e.handler;
  return nullptr;
}

}  // namespace rod::app

/*
 * Refreshes the main window's status labels from the link's device status on each display tick.
 * TimerRdrTimer reads the connection flag once and passes it to each section, which shows "?"
 * while disconnected. It then hands on to the calibration, results, program, chart, review and
 * status-page refreshes in a fixed order. Each page-dependent group's visibility is set just
 * before that page's chart settings are applied.
 */
#include "display/status_display.h"

#include "app/main_window.h"
#include "base/number_text.h"
#include "calibration/calibration_wizard.h"
#include "display/charts.h"
#include "display/mode_display.h"
#include "review/results_layout.h"
#include "run_engine/field_formats.h"
#include "run_engine/results_header.h"
#include "status_page/publish.h"
#include "test_program/program_refresh.h"

namespace rod::display {

namespace {

constexpr double kMemoryCapacity = 270336;
constexpr double kEsrCeiling = 99999.999;
constexpr double kEsrFloor = 0.0009;
constexpr float kPeriodLimit = 100;

// A blank in front of values that are 0 or positive, so digits line up with negative values.
std::string Signed(double value, const std::string& text) {
  // 1.5 becomes " 1.5", while -1.5 stays as given.
  return value >= 0 ? " " + text : text;
}

void ShowCaption(app::MainWindow& mw, bool connected) {
  ui::Form& f = mw.form;
  f.MF.caption =
      connected ? "Qd1 IP" + f.Edit_Server_IP.text + " АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА"
                : "Qd1 АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА ЗЕМБА";
  f.Label_Client_IP.caption = "IP ПК:            " + mw.host.LocalAddress();
  const bool manual = !f.CheckBoxAutoConnect.checked;
  // Connect, disconnect and the address edit are usable only when automatic connection is off.
  f.BConnect.enabled = f.BDisconnect.enabled = f.Edit_Server_IP.enabled = manual;
}

void ShowFlag(ui::Label& label, bool set, const char* setText, const char* clearText) {
  label.caption = set ? setText : clearText;
  // A set flag shows red, a clear one green.
  label.font = set ? ui::kRed : ui::kGreen;
}

void ShowMemory(app::MainWindow& mw, bool connected) {
  ui::Form& f = mw.form;
  const link::DeviceStatus& st = mw.link.status;
  if (!connected) {
    f.LabelEEKpCnt.caption = f.LabelEEKpCntPnt.caption = "?";
    f.ProgressBarEEKp.position = 0;
    for (ui::Label* l :
         {&f.LabelFLASHKp80Pnt, &f.LabelFLASHKpOvf, &f.LabelFLASHKpBftOvf, &f.LabelFLASHAl}) {
      l->caption = "?";
      l->font = ui::kBlack;
    }
    return;
  }
  f.LabelEEKpCnt.caption = IntText(st.storedRecords);
  // Stored records as a percentage of kMemoryCapacity: 135168 records show 50.0.
  const float percent =
      static_cast<float>(st.storedRecords) * 100.0f / static_cast<float>(kMemoryCapacity);
  f.LabelEEKpCntPnt.caption = Fixed(percent, 1);
  // How much of the backlog the instrument had accumulated has been fetched.
  int fetched = 0;
  // Stays 0 unless both counts are positive, which also keeps peakRecords out of a division by
  // zero. A peak of 2000 with 500 still stored gives 100 − 25 = 75.
  if (st.peakRecords > 0 && st.storedRecords > 0)
    fetched = static_cast<int>(100.0 - static_cast<double>(st.storedRecords) * 100.0 /
                                           static_cast<double>(st.peakRecords));
  f.ProgressBarEEKp.position = fetched;
  ShowFlag(f.LabelFLASHKp80Pnt, st.fillOverHalf, "ЕСТЬ", "НЕТ");
  ShowFlag(f.LabelFLASHKpOvf, st.memoryOverflow, "ПРОИЗОШЛО", "НЕТ");
  ShowFlag(f.LabelFLASHKpBftOvf, st.bufferOverflow, "ПРОИЗОШЛО", "НЕТ");
  ShowFlag(f.LabelFLASHAl, st.memoryFailure, "ОТКАЗ", "НОРМА");
}

void ShowRates(app::MainWindow& mw, bool connected) {
  ui::Form& f = mw.form;
  if (!connected) {
    f.Label_DTime.caption = f.LabelPntTmStp.caption = f.Label_OPERTime.caption = "?";
    return;
  }
  // The clock and the operating hours are written by the status decoder as frames arrive.
  const float period = mw.link.status.averagePeriod;
  // The period in seconds shows as milliseconds with one decimal, so 0.0125 gives 12.5. A period
  // of 100 or more leaves the previous text in place.
  if (period < kPeriodLimit) f.LabelPntTmStp.caption = Fixed(period * 1000.0, 1);
}

void ShowControlPanel(app::MainWindow& mw, bool connected) {
  ui::Form& f = mw.form;
  link::DeviceStatus& st = mw.link.status;
  if (connected) {
    // A code without an entry keeps the label's previous text and colour.
    if (auto mode = display::ModeDisplayFor(st.modeCode)) {
      f.LabelCh1Mode.caption = mode->text;
      f.LabelCh1Mode.font = mode->colour;
    }
    f.LabelCh1ClkNm.caption = IntText(st.cycle);
    f.LabelCh1U.caption = Signed(st.voltage, Fixed(st.voltage, 3)) + " В";
    const display::CurrentDisplay& range = display::CurrentDisplayFor(st.currentRange);
    f.LabelICh1.caption = range.caption;
    f.LabelCh1I.caption =
        Signed(st.current, Fixed(st.current * range.scale, range.decimals)) + range.unit;
  } else {
    f.LabelCh1Mode.caption = "?";
    f.LabelCh1Mode.font = ui::kBlack;
    f.LabelCh1ClkNm.caption = "?";
    f.LabelCh1U.caption = " ?";
    f.LabelCh1I.caption = " ?";
    f.LabelICh1.caption = "Ток:";
  }
  // The clamp stands until the next status frame.
  if (st.esr > kEsrCeiling) st.esr = kEsrCeiling;
  // Only values above kEsrFloor are shown, so an ESR of 0 shows " ?".
  f.LabelCh1ESR.caption = connected && st.esr > kEsrFloor ? " " + Fixed(st.esr, 3) + " Ом" : " ?";
}

// The column headers above the results memos follow the time format of the files being
// written; a format that matches no row leaves them as they are.
void ShowResultsHeaders(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  const auto format = engine::TimeFormatFromText(f.ComboB_TmFrmt.Text());
  if (!format) return;
  f.Label_RAWNm.caption = engine::RawColumnHeader(*format);
  f.Label_CLKNm.caption = engine::CycleColumnHeader(*format);
}

}  // namespace

void TimerRdrTimer(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  const bool connected = mw.link.connection.connected;
  ShowCaption(mw, connected);
  ShowMemory(mw, connected);
  calibration::CalibrationRefresh(mw);
  ShowRates(mw, connected);
  ShowControlPanel(mw, connected);
  review::ResultsMemoLayout(mw);
  program::RefreshTestProgram(mw);
  // The raw viewer group is shown only on the charts page, and the cycle-file group only on the
  // analysis page.
  f.GroupB_RawView.visible = f.PageControl.activePage == ui::kPageCharts;
  display::ChartApplySettings(mw);
  review::ReviewRawViewerControls(mw);
  ShowResultsHeaders(mw);
  f.GroupBClkRzOpn.visible = f.PageControl.activePage == ui::kPageAnalysis;
  display::AnalysisApplySettings(mw);
  review::ReviewCycleFileControls(mw);
  status_page::Publish(mw);
}

}  // namespace rod::display

/*
 * Drives the main window's calibration group from CalibrationState and the step table.
 * CalibrationRefresh runs on every display tick. It re-checks the password, shows the controls of
 * the current row, shows the live voltage or current scaled to the row's unit, and turns the typed
 * reference of a measuring step into counts. The button handlers only move CalibrationStep and the
 * accepted flag and send a command frame on channel 1 with the step, and after Принять with the
 * reference. Going on from step 185 or pressing Прервать sends kRunStop with step 0.
 */
#include "calibration/calibration_wizard.h"

#include <cmath>

#include "app/main_window.h"
#include "base/number_text.h"
#include "calibration/access_code.h"
#include "device_link/command_frame.h"

namespace rod::calibration {

namespace {

constexpr std::uint8_t kChannel = 1;
constexpr std::uint8_t kIdleMode = 1;

// The controls of one step, all hidden by the lock (LabelVlSt is hidden apart).
void HideStepControls(ui::Form& f) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &f.LabelExtPS,          &f.LabelExtPSPrm,   &f.LabelTrueAV,     &f.LabelTrueAVRng,
           &f.PanelClUP,           &f.PanelClUN,       &f.PanelClIP,       &f.ButtonClEn,
           &f.LabelClSt,           &f.LabelClStVl,     &f.LabelClStVlUnts, &f.LabelClRslt,
           &f.LabelClVl,           &f.LabelClRsltUnts, &f.LabelClRsltTrue, &f.EditClVlTrue,
           &f.LabelClRsltTrueUnts, &f.ButtonClAcpt,    &f.ButtonClNext,    &f.LabelClEnd})
    c->visible = false;
}

void ShowItems(ui::Form& f, const CalibrationStepRow* row) {
  for (int k = 1; k <= ui::kCalibrationItems; ++k) {
    ui::Label& label = f.CalibrationItems[static_cast<std::size_t>(k - 1)];
    const char* text = ui::kCalibrationItemTexts[static_cast<std::size_t>(k - 1)];
    // Example: for the row of step 145 (item 5), items 1 to 4 read "+ ", item 5 reads "> " in
    // fuchsia, and items 6 to 18 read "-  ". With no row all items read "-  "; the final row marks
    // all 18 with "+ ".
    const bool done = row && (row->kind == StepKind::kFinal || k < row->item);
    const bool current = row && !done && k == row->item;
    label.caption = std::string(done ? "+ " : current ? "> " : "-  ") + text;
    label.font = current ? ui::kFuchsia : ui::kBlack;
  }
}

void ShowPicture(ui::Form& f, StepPicture picture) {
  f.PanelClUP.visible = picture == StepPicture::kVoltmeterPlus;
  f.PanelClUN.visible = picture == StepPicture::kVoltmeterMinus;
  f.PanelClIP.visible = picture == StepPicture::kAmmeter;
}

const char* MeterInstruction(const CalibrationStepRow& row) {
  return row.voltage ? "Подключите образцовый вольтметр." : "Подключите образцовый амперметр.";
}

void ShowSupply(ui::Form& f, const CalibrationStepRow& row) {
  if (!row.supplySettings) return;
  f.LabelExtPS.visible = f.LabelExtPSPrm.visible = true;
  f.LabelExtPSPrm.caption = row.supplySettings;
}

void ShowReading(ui::Form& f, const CalibrationStepRow& row) {
  f.LabelClRslt.visible = f.LabelClVl.visible = f.LabelClRsltUnts.visible = true;
  f.LabelClRsltUnts.caption = row.readingUnit;
}

void ShowStep(app::MainWindow& mw, const CalibrationStepRow& row) {
  ui::Form& f = mw.form;
  ShowItems(f, &row);
  f.ButtonClStart.enabled = false;
  f.ButtonClAbort.enabled = true;
  f.ButtonClAbort.caption = row.kind == StepKind::kFinal ? "Завершить" : "Прервать";
  HideStepControls(f);
  f.LabelVlSt.visible = false;
  ShowPicture(f, row.picture);
  switch (row.kind) {
    case StepKind::kConnect:
      ShowSupply(f, row);
      f.LabelTrueAV.visible = f.LabelTrueAVRng.visible = true;
      f.LabelTrueAV.caption = MeterInstruction(row);
      f.LabelTrueAVRng.caption = row.meterRange;
      f.ButtonClEn.visible = true;
      f.EditClVlTrue.text = "0";
      break;
    case StepKind::kMeasure:
      if (row.supplySettings) {
        // The low voltage point keeps the supply's settings and the meter in view.
        ShowSupply(f, row);
        f.LabelTrueAV.visible = true;
        f.LabelTrueAV.caption = MeterInstruction(row);
      }
      ShowReading(f, row);
      f.LabelClRsltTrue.visible = f.EditClVlTrue.visible = f.LabelClRsltTrueUnts.visible = true;
      f.LabelClRsltTrue.caption =
          row.voltage ? "Показания образцового вольтметра:" : "Показания образцового амперметра:";
      f.LabelClRsltTrueUnts.caption = row.referenceUnit;
      f.ButtonClAcpt.visible = true;
      // The next-step controls follow the accepted flag, so refreshes after Принять keep them
      // shown until ButtonClNext or ButtonClEn clears the flag.
      f.LabelVlSt.visible = f.ButtonClNext.visible = mw.calibration.accepted;
      break;
    case StepKind::kSetter:
      f.LabelClSt.visible = f.LabelClStVl.visible = f.LabelClStVlUnts.visible = true;
      f.LabelClStVl.caption = row.setValue;
      f.LabelClStVlUnts.caption = row.readingUnit;
      ShowReading(f, row);
      f.LabelVlSt.visible = f.ButtonClNext.visible = true;
      break;
    case StepKind::kFinal:
      f.LabelClEnd.visible = true;
      break;
  }
}

// The typed reference of a measuring step in the instrument's counts; the field turns red
// and 0 is taken when it is out of the step's range or no number.
std::uint16_t ReadReference(ui::Form& f, const CalibrationStepRow& row) {
  // Empty or unparsable text becomes 0, which lies below every measuring row's lower bound (the
  // smallest is 0.01), so the field turns red and 0 counts are kept.
  const float typed = static_cast<float>(ParseNumber(f.EditClVlTrue.text).value_or(0));
  // The bounds are compared as written, in double: a bound a float cannot hold exactly may
  // fall just outside.
  const double v = typed;
  const bool inRange = (row.referenceLow <= v && v <= row.referenceHigh) ||
                       (row.eitherSign && -row.referenceHigh <= v && v <= -row.referenceLow);
  f.EditClVlTrue.font = inRange ? ui::kBlack : ui::kRed;
  if (!inRange) return 0;
  // Example: step 131 with "5" typed gives trunc(5 × 1 × 800.00008) = trunc(4000.0004) = 4000
  // counts. The magnitude is used, so an accepted negative reading converts exactly like its
  // positive value.
  const double counts = std::trunc(std::fabs(v) * row.referenceToBase * row.countsFactor);
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(counts));
}

void CheckAccess(app::MainWindow& mw) {
  AccessState& a = mw.calibration.access;
  const std::string& text = mw.form.EditPASSWORD.text;
  // Each check runs the slow hash, so an unchanged text reuses the last result; because looked
  // starts false, the first call always reads the file.
  if (a.looked && text == a.checkedText) return;
  a.looked = true;
  a.checkedText = text;
  // Read again at every change, so a code set while the window is open counts.
  a.hash = ReadAccessHash(AccessFilePath());
  // Without a stored hash, access is never granted, whatever is typed.
  a.granted = a.hash && AccessCodeMatches(*a.hash, text);
}

void Send(app::MainWindow& mw, std::uint8_t runCommand, std::uint8_t step, std::uint16_t value) {
  link::SendCommandFrame(
      mw, {.Channel = kChannel, .RunCommand = runCommand, .CalStep = step, .CalValue = value});
}

}  // namespace

void CalibrationRefresh(app::MainWindow& mw) {
  ui::Form& f = mw.form;
  CalibrationState& c = mw.calibration;
  const bool alive = mw.link.connection.connected;

  // Losing the link clears the field and ends the wizard; CheckAccess then sees an empty text,
  // which is not four digits, so access drops.
  if (alive) {
    f.EditPASSWORD.enabled = !c.CalibrationActive;
  } else {
    f.EditPASSWORD.enabled = false;
    f.EditPASSWORD.text.clear();
    c.CalibrationActive = false;
  }
  CheckAccess(mw);
  f.LabelClNoCode.visible = !c.access.hash;
  const bool unlocked = alive && c.access.granted;

  if (!unlocked) {
    f.ButtonClStart.enabled = f.ButtonClAbort.enabled = false;
    HideStepControls(f);
  }

  // While no procedure runs, the step and the accepted flag go back to their starting values, so
  // Начать always begins at step 130. Start needs the code, mode code 1 and bit 0 of
  // calibrationStatus.
  if (!c.CalibrationActive) {
    ShowItems(f, nullptr);
    HideStepControls(f);
    f.LabelVlSt.visible = false;
    f.ButtonClAbort.enabled = false;
    c.CalibrationStep = kFirstStep;
    c.accepted = false;
    const link::DeviceStatus& st = mw.link.status;
    f.ButtonClStart.enabled =
        unlocked && st.modeCode == kIdleMode && (st.calibrationStatus & 0x01) != 0;
    return;
  }

  const CalibrationStepRow& row = CalibrationStepFor(c.CalibrationStep);
  ShowStep(mw, row);
  if (row.kind == StepKind::kMeasure || row.kind == StepKind::kSetter) {
    const link::DeviceStatus& st = mw.link.status;
    // Example: at step 145 a current of 0.5 A with readingScale 1000 and 1 decimal shows "500.0".
    const double reading = row.voltage ? static_cast<double>(st.voltage) : st.current;
    f.LabelClVl.caption = Fixed(reading * row.readingScale, row.readingDecimals);
  }
  // Recomputed each tick so the field's colour follows the text while it is typed;
  // ButtonClAcptClick reads it once more at the click.
  if (row.kind == StepKind::kMeasure) c.CalibrationReference = ReadReference(f, row);
}

void EditPASSWORDChange(app::MainWindow& mw) {
  CheckAccess(mw);
}

void ButtonClStartClick(app::MainWindow& mw) {
  CalibrationState& c = mw.calibration;
  CheckAccess(mw);
  if (!c.access.granted) return;  // the button is never enabled without the code
  c.CalibrationActive = true;
  c.CalibrationStep = kFirstStep;
  c.accepted = false;
  Send(mw, link::kRunNone, c.CalibrationStep, 0);
}

void ButtonClEnClick(app::MainWindow& mw) {
  CalibrationState& c = mw.calibration;
  // Pressed only in connect rows, each of which is directly followed by its measuring row, so the
  // increment lands on that measurement.
  ++c.CalibrationStep;
  c.accepted = false;
  Send(mw, link::kRunNone, c.CalibrationStep, 0);
}

void ButtonClAcptClick(app::MainWindow& mw) {
  CalibrationState& c = mw.calibration;
  // The reference as typed now, not as the last tick read it: a value typed just before the
  // click is the one the technician sees in the field.
  const CalibrationStepRow& row = CalibrationStepFor(c.CalibrationStep);
  if (row.kind == StepKind::kMeasure) c.CalibrationReference = ReadReference(mw.form, row);
  c.accepted = true;
  mw.form.LabelVlSt.visible = mw.form.ButtonClNext.visible = true;
  Send(mw, link::kRunNone, c.CalibrationStep, c.CalibrationReference);
}

void ButtonClNextClick(app::MainWindow& mw) {
  CalibrationState& c = mw.calibration;
  c.accepted = false;
  // After the last setter (185) the state moves to row 186 and kRunStop is sent. CalibrationActive
  // stays true, so the final row is shown with "Завершить", whose click runs ButtonClAbortClick.
  if (c.CalibrationStep >= kLastStep) {
    c.CalibrationStep = kFinalStep;
    Send(mw, link::kRunStop, 0, 0);
    return;
  }
  ++c.CalibrationStep;
  Send(mw, link::kRunNone, c.CalibrationStep, 0);
}

void ButtonClAbortClick(app::MainWindow& mw) {
  // The next refresh sees the wizard inactive, hides the steps and sets the step back to 130.
  mw.calibration.CalibrationActive = false;
  Send(mw, link::kRunStop, 0, 0);
}

}  // namespace rod::calibration

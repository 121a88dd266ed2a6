#pragma once
// The group " Калибровка Прибора " on the page "Настройки": the access field, the wizard's
// buttons, the list of the 18 calibration items and the controls of one step.

#include <array>

#include "ui/controls.h"

namespace rod::ui {

inline constexpr int kCalibrationItems = 18;

struct CalibrationControls {
  ui::Label Label19;         // "Пароль:"
  ui::Edit EditPASSWORD;     // the access code, shown as "*"
  ui::Label LabelClNoCode;   // shown while the installation has set no access code
  ui::Button ButtonClStart;  // "Начать"
  ui::Button ButtonClAbort;  // "Прервать" / "Завершить"
  ui::Button ButtonClEn;     // "Подключено!"
  ui::Button ButtonClAcpt;   // "Принять"
  ui::Button ButtonClNext;   // "Откалибровано!"
  // The progress list, in the order of the items: LabelClUP, LabelClUN, LabelIP2500,
  // LabelIPSt2500, ... LabelIPSt005.
  std::array<ui::Label, kCalibrationItems> CalibrationItems;
  ui::Label LabelExtPS, LabelExtPSPrm;          // the external supply and its settings
  ui::Label LabelTrueAV, LabelTrueAVRng;        // which reference meter, which value it will read
  ui::Picture PanelClUP, PanelClUN, PanelClIP;  // connection pictures
  ui::Label LabelClSt, LabelClStVl, LabelClStVlUnts;  // the current the instrument is told to set
  ui::Label LabelClRslt, LabelClVl, LabelClRsltUnts;  // the instrument's own reading
  ui::Label LabelClRsltTrue;                          // which reference meter was read
  ui::Edit EditClVlTrue;                              // the reference reading typed
  ui::Label LabelClRsltTrueUnts;
  ui::Label LabelVlSt;  // "Дождитесь установления результата измерения!"
  ui::Label LabelClEnd;  // "Калибровка выполнена!"
};

// The control names and texts of the 18 items, in list order.
extern const std::array<const char*, kCalibrationItems> kCalibrationItemNames;
extern const std::array<const char*, kCalibrationItems> kCalibrationItemTexts;

// The pictures' resources: a voltmeter on the (+) or the (-) terminal, an ammeter.
inline constexpr const char* kPictureVoltmeterPlus = "calibration-voltmeter-plus";
inline constexpr const char* kPictureVoltmeterMinus = "calibration-voltmeter-minus";
inline constexpr const char* kPictureAmmeter = "calibration-ammeter";

}  // namespace rod::ui

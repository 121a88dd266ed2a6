/*
 * Describes the calibration group: the access row, with its edit and buttons disabled, a hidden
 * notice, the 18-item progress list built from two parallel arrays, and one wizard step's
 * controls, all hidden, laid out below the list. Every control is parented to GroupBoxCl, so that
 * group must already be recorded or the builder throws. Item rows and the step area are placed
 * from kItemsTop and kItemPitch, so changing either moves the whole step area with them.
 */
#include "ui/form.h"

namespace rod::ui {

// Read by the same index as kCalibrationItemTexts, so entry i of each array must belong to the
// same item; keep the two in the same order.
const std::array<const char*, kCalibrationItems> kCalibrationItemNames = {
    "LabelClUP",  "LabelClUN",    "LabelIP2500", "LabelIPSt2500", "LabelIP500", "LabelIPSt500",
    "LabelIP100", "LabelIPSt100", "LabelIP20",   "LabelIPSt20",   "LabelIP5",   "LabelIPSt5",
    "LabelIP1",   "LabelIPSt1",   "LabelIP02",   "LabelIPSt02",   "LabelIP005", "LabelIPSt005"};

const std::array<const char*, kCalibrationItems> kCalibrationItemTexts = {
    "Калибровка датчика напряжения на клемме (+)",
    "Калибровка датчика напряжения на клемме (-)",
    "Калибровка датчика тока +2.5 А",
    "Калибровка задатчика тока +2.5 А",
    "Калибровка датчика тока +500 мА",
    "Калибровка задатчика тока +500 мА",
    "Калибровка датчика тока +100 мА",
    "Калибровка задатчика тока +100 мА",
    "Калибровка датчика тока +20 мА",
    "Калибровка задатчика тока +20 мА",
    "Калибровка датчика тока +5 мА",
    "Калибровка задатчика тока +5 мА",
    "Калибровка датчика тока +1 мА",
    "Калибровка задатчика тока +1 мА",
    "Калибровка датчика тока +200 мкА",
    "Калибровка задатчика тока +200 мкА",
    "Калибровка датчика тока +50 мкА",
    "Калибровка задатчика тока +50 мкА"};

namespace {
// Item k's top is 60 + 13k, so the last item (k = 17) starts at 281.
constexpr int kItemsTop = 60, kItemPitch = 13;
// 60 + 18 * 13 + 4 = 298: the last item ends at 281 + 13 = 294, and the step area begins 4 px
// below it.
constexpr int kStepTop = kItemsTop + kCalibrationItems * kItemPitch + 4;  // the step's area
// Text rows run from x 8 to 258, leaving a 4 px gap before the pictures at x 262.
constexpr int kTextWidth = 250;                                           // left of the pictures
}  // namespace

void DescribeCalibrationControls(Form& f, FormBuilder& b) {
  const std::string g = "GroupBoxCl";
  b.AddLabel(f.Label19, "Label19", g, {8, 22, 46, 14}, "Пароль:");
  // Holds at most 4 characters, and shows them masked because password is set on the returned
  // reference.
  Edit& password = b.AddEdit(f.EditPASSWORD, "EditPASSWORD", g, {56, 18, 48, 21}, "", 4);
  password.password = true;
  password.enabled = false;
  // Each Add call returns the control it was given, so enabled can be set in the same statement.
  b.AddButton(f.ButtonClStart, "ButtonClStart", g, {112, 17, 104, 23}, "Начать").enabled = false;
  b.AddButton(f.ButtonClAbort, "ButtonClAbort", g, {224, 17, 108, 23}, "Прервать").enabled = false;
  Label& noCode = b.AddLabel(f.LabelClNoCode, "LabelClNoCode", g, {8, 44, 324, 14},
                             "Код доступа не задан при установке.");
  noCode.font = kRed;
  noCode.visible = false;
  // k stays int for the layout arithmetic; i is its size_t form for indexing the arrays.
  for (int k = 0; k < kCalibrationItems; ++k) {
    const auto i = static_cast<std::size_t>(k);
    b.AddLabel(f.CalibrationItems[i], kCalibrationItemNames[i], g,
               {8, kItemsTop + k * kItemPitch, 324, 13},
               std::string("-  ") + kCalibrationItemTexts[i]);
  }

  // One step's controls; the wizard shows those of the step's kind and hides the others.
  const int s = kStepTop;
  // A generic lambda, so one helper hides labels, pictures, buttons and edits alike through their
  // visible field.
  auto hidden = [](auto& control) { control.visible = false; };
  hidden(b.AddLabel(f.LabelExtPS, "LabelExtPS", g, {8, s, kTextWidth, 14},
                    "Подайте напряжение от внешнего БП."));
  hidden(b.AddLabel(f.LabelExtPSPrm, "LabelExtPSPrm", g, {8, s + 14, kTextWidth, 14}, ""));
  hidden(b.AddLabel(f.LabelTrueAV, "LabelTrueAV", g, {8, s + 28, kTextWidth, 14}, ""));
  hidden(b.AddLabel(f.LabelTrueAVRng, "LabelTrueAVRng", g, {8, s + 42, kTextWidth, 14}, ""));
  // All three pictures share this rectangle, x 262 to 332, whose right edge matches the item
  // list's (8 + 324).
  const Rect picture{262, s, 70, 60};
  hidden(b.AddPicture(f.PanelClUP, "PanelClUP", g, picture, kPictureVoltmeterPlus));
  hidden(b.AddPicture(f.PanelClUN, "PanelClUN", g, picture, kPictureVoltmeterMinus));
  hidden(b.AddPicture(f.PanelClIP, "PanelClIP", g, picture, kPictureAmmeter));
  hidden(b.AddButton(f.ButtonClEn, "ButtonClEn", g, {8, s + 62, 120, 23}, "Подключено!"));
  hidden(b.AddLabel(f.LabelClSt, "LabelClSt", g, {8, s + 64, 130, 14}, "Заданное значение:"));
  hidden(b.AddLabel(f.LabelClStVl, "LabelClStVl", g, {140, s + 64, 64, 14}, ""));
  hidden(b.AddLabel(f.LabelClStVlUnts, "LabelClStVlUnts", g, {206, s + 64, 40, 14}, ""));
  hidden(b.AddLabel(f.LabelClRslt, "LabelClRslt", g, {8, s + 80, 130, 14}, "Результат измерения:"));
  hidden(b.AddLabel(f.LabelClVl, "LabelClVl", g, {140, s + 80, 64, 14}, ""));
  hidden(b.AddLabel(f.LabelClRsltUnts, "LabelClRsltUnts", g, {206, s + 80, 40, 14}, ""));
  hidden(b.AddLabel(f.LabelClRsltTrue, "LabelClRsltTrue", g, {8, s + 96, kTextWidth, 14}, ""));
  // Starts as "0", takes at most 6 characters, and the key filter admits only digits, the point
  // and the minus sign.
  hidden(b.AddEdit(f.EditClVlTrue, "EditClVlTrue", g, {8, s + 112, 64, 21}, "0", 6,
                   KeyFilter::kDigitsPointMinus));
  hidden(b.AddLabel(f.LabelClRsltTrueUnts, "LabelClRsltTrueUnts", g, {76, s + 115, 40, 14}, ""));
  hidden(b.AddButton(f.ButtonClAcpt, "ButtonClAcpt", g, {124, s + 111, 120, 23}, "Принять"));
  hidden(b.AddLabel(f.LabelVlSt, "LabelVlSt", g, {8, s + 134, 324, 14},
                    "Дождитесь установления результата измерения!"));
  hidden(b.AddButton(f.ButtonClNext, "ButtonClNext", g, {8, s + 150, 120, 23}, "Откалибровано!"));
  // Placed on the step area's first row, at top s, the same row as LabelExtPS.
  Label& end =
      b.AddLabel(f.LabelClEnd, "LabelClEnd", g, {8, s, kTextWidth, 14}, "Калибровка выполнена!");
  end.bold = true;
  end.visible = false;
}

}  // namespace rod::ui

#pragma once
// The 40 step rows of the "Задачи" page (2 preparation, 35 program, 3 completion rows) and
// the "-dU" criterion on "Настройки": the controls the step editor reads and writes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace rod::ui {

// Background of a valid held voltage (CV steps) and of a valid sweep start voltage.
inline constexpr Colour kYellow{255, 255, 0};
// The edits' normal background.
inline constexpr Colour kWindowColour = kWhite;

// One row: the 16 controls of one step slot. The roles follow the control names
// (ComboBPrgMdStp01 is the mode list of program row 1).
struct StepRowControls {
  ui::ComboBox ComboBMd;     // the 15 modes
  ui::Edit EditVl;           // value (the rate in the sweeps)
  ui::ComboBox ComboBVl;     // its unit
  ui::Label Label1;          // "до:" / "от:"
  ui::Edit EditPrm1;         // parameter 1
  ui::ComboBox ComboBPrm1;   // its unit
  ui::Label Label2;          // "или" / "до:"
  ui::Edit EditPrm2;         // parameter 2
  ui::ComboBox ComboBPrm2;   // its unit
  ui::Label Label3;          // "или" before the -dU box
  ui::CheckBox CheckBdU;     // "-dU"
  ui::Label LabelESR;        // "ESR:"
  ui::ComboBox ComboBESR;    // ESR period
  ui::ComboBox ComboBESRMd;  // ESR duration
  ui::Label LabelIRng;       // "Диапазон I:"
  ui::ComboBox ComboBIRng;   // current range
};

inline constexpr std::size_t kStepRowCount = 40;
inline constexpr int kPreparationRowCount = 2;
inline constexpr int kProgramRowCount = 35;
inline constexpr int kCompletionRowCount = 3;
inline constexpr int kStepRowPitch = 22;  // pixels from row to row; the program box scrolls by it

// Where the row of a slot (0-based) lies: its group ("Prp", "Prg", "End") and its number in
// the group (1-based, written with two digits in the names).
struct StepRowPlace {
  std::string_view area;
  int number;
};
StepRowPlace StepRowPlaceOf(std::size_t slotIndex);

// The name of one of a row's controls: kind prefix, area, role, "Stp", two-digit number
// ("ComboB", "Md" -> "ComboBPrgMdStp01").
std::string StepRowControlName(std::size_t slotIndex, std::string_view prefix,
                               std::string_view role);

struct StepRowsControls {
  std::array<StepRowControls, kStepRowCount> StepRows;   // in slot order
  std::array<ui::Label, kStepRowCount> StepRowNumbers;   // "1.", "2.", ...
  ui::Label LabelStpHdVl, LabelStpHdPrm, LabelStpHdESR;  // column headers
  ui::Edit EditdU;                                       // "-dU" criterion, as typed
  ui::ComboBox ComboBdU;                                 // "В", "мВ"
};

struct Form;
// Describes the rows in their groups (after the groups) and the "-dU" controls.
void DescribeStepRows(Form& f, FormBuilder& b);

}  // namespace rod::ui

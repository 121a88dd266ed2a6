/*
 * Maps each of the 40 step slots to its group, row number and control names, and lays out one row
 * per slot: a number label plus 16 inputs and captions, placed by a shared column table.
 * DescribeStepRows adds the column headers, then walks the slots in order through the preparation
 * group, the program scroll box and the completion group, and ends with the -dU criterion. Each
 * row starts with only its number and its disabled mode list shown.
 */
#include "ui/form_step_rows.h"

#include "ui/form.h"
#include "ui/step_row_items.h"

namespace rod::ui {

StepRowPlace StepRowPlaceOf(std::size_t slotIndex) {
  const int k = static_cast<int>(slotIndex);
  // Slots 0..1 are Prp 1..2, 2..36 are Prg 1..35 and 37..39 are End 1..3, so slot 5 gives Prg 4;
  // an index of 40 or more is not range-checked and gives End 4 and up.
  if (k < kPreparationRowCount) return {"Prp", k + 1};
  if (k < kPreparationRowCount + kProgramRowCount) return {"Prg", k - kPreparationRowCount + 1};
  return {"End", k - kPreparationRowCount - kProgramRowCount + 1};
}

std::string StepRowControlName(std::size_t slotIndex, std::string_view prefix,
                               std::string_view role) {
  const StepRowPlace place = StepRowPlaceOf(slotIndex);
  std::string name(prefix);
  name += place.area;
  name += role;
  name += "Stp";
  // Two digits from number / 10 and number % 10: slot 39 with "Edit", "Vl" gives "EditEndVlStp03".
  name += static_cast<char>('0' + place.number / 10);
  name += static_cast<char>('0' + place.number % 10);
  return name;
}

namespace {

// Copies any iterable item list into the vector of strings the combo boxes take.
std::vector<std::string> Items(auto const& list) {
  return {list.begin(), list.end()};
}

// Columns, in pixels from the left of the group's client area. Range and ESR never show
// together, so they share the right-hand columns.
struct Column {
  int left, width;
};
constexpr Column kNumber{8, 20}, kMode{28, 110}, kValue{142, 44}, kValueUnit{188, 64},
    kCaption1{256, 24}, kParam1{282, 44}, kParam1Unit{328, 56}, kCaption2{388, 24},
    kParam2{414, 44}, kParam2Unit{460, 56}, kCaption3{520, 22}, kDu{544, 44}, kEsrCaption{592, 28},
    kEsrPeriod{622, 78}, kEsrDuration{704, 66}, kRangeCaption{592, 62}, kRange{656, 78};

constexpr int kControlHeight = 21;
constexpr int kLabelHeight = 14;

// Adds one slot's row at the given top in parent; dx shifts every column so that rows in a
// container offset from the group still line up.
void DescribeRow(Form& f, FormBuilder& b, std::size_t k, const std::string& parent, int top,
                 int dx) {
  StepRowControls& r = f.StepRows[k];
  auto name = [k](std::string_view prefix, std::string_view role) {
    return StepRowControlName(k, prefix, role);
  };
  // Boxes take the row's top; captions drop 3 pixels and use the 14-pixel label height.
  auto box = [&](Column c) { return Rect{c.left + dx, top, c.width, kControlHeight}; };
  auto text = [&](Column c) { return Rect{c.left + dx, top + 3, c.width, kLabelHeight}; };
  // The unit lists start as four empty items with index 0 selected.
  const std::vector<std::string> noUnits(4);

  const StepRowPlace place = StepRowPlaceOf(k);
  // The number is the row's 1-based place within its group, so numbering restarts at "1." in each
  // group.
  b.AddLabel(f.StepRowNumbers[k], name("Label", "Nm"), parent, text(kNumber),
             std::to_string(place.number) + ".");

  b.AddComboBox(r.ComboBMd, name("ComboB", "Md"), parent, box(kMode), Items(kStepModeItems), 0);
  b.AddEdit(r.EditVl, name("Edit", "Vl"), parent, box(kValue), "1", 5,
            KeyFilter::kDigitsPointMinus);
  b.AddComboBox(r.ComboBVl, name("ComboB", "Vl"), parent, box(kValueUnit), noUnits, 0);
  b.AddLabel(r.Label1, name("Label", "1"), parent, text(kCaption1), "");
  b.AddEdit(r.EditPrm1, name("Edit", "Prm1"), parent, box(kParam1), "1", 5,
            KeyFilter::kDigitsPointMinus);
  b.AddComboBox(r.ComboBPrm1, name("ComboB", "Prm1"), parent, box(kParam1Unit), noUnits, 0);
  b.AddLabel(r.Label2, name("Label", "2"), parent, text(kCaption2), "");
  b.AddEdit(r.EditPrm2, name("Edit", "Prm2"), parent, box(kParam2), "1", 5,
            KeyFilter::kDigitsPointMinus);
  b.AddComboBox(r.ComboBPrm2, name("ComboB", "Prm2"), parent, box(kParam2Unit), noUnits, 0);
  b.AddLabel(r.Label3, name("Label", "3"), parent, text(kCaption3), "или");
  b.AddCheckBox(r.CheckBdU, name("CheckB", "dU"), parent,
                Rect{kDu.left + dx, top + 2, kDu.width, 17}, "-dU", false);
  b.AddLabel(r.LabelESR, name("Label", "ESR"), parent, text(kEsrCaption), "ESR:");
  b.AddComboBox(r.ComboBESR, name("ComboB", "ESR"), parent, box(kEsrPeriod), Items(kEsrPeriodItems),
                1);
  // Program row 4 comes with the longest pulse preset: the form was laid out that way.
  const bool tenMinutes = place.area == "Prg" && place.number == 4;
  // Slot 5 (Prg 4) gets duration index 11, every other slot index 0.
  b.AddComboBox(r.ComboBESRMd, name("ComboB", "ESRMd"), parent, box(kEsrDuration),
                Items(kEsrDurationItems), tenMinutes ? 11 : 0);
  b.AddLabel(r.LabelIRng, name("Label", "IRng"), parent, text(kRangeCaption), "Диапазон I:");
  b.AddComboBox(r.ComboBIRng, name("ComboB", "IRng"), parent, box(kRange),
                Items(kCurrentRangeItems), 0);

  // Every input starts disabled (the instrument is not connected yet); only the mode list
  // is shown until a mode is chosen.
  for (Control* c : {static_cast<Control*>(&r.ComboBMd), static_cast<Control*>(&r.EditVl),
                     static_cast<Control*>(&r.ComboBVl), static_cast<Control*>(&r.EditPrm1),
                     static_cast<Control*>(&r.ComboBPrm1), static_cast<Control*>(&r.EditPrm2),
                     static_cast<Control*>(&r.ComboBPrm2), static_cast<Control*>(&r.CheckBdU),
                     static_cast<Control*>(&r.ComboBESR), static_cast<Control*>(&r.ComboBESRMd),
                     static_cast<Control*>(&r.ComboBIRng)})
    c->enabled = false;
  for (Control* c : {static_cast<Control*>(&r.EditVl), static_cast<Control*>(&r.ComboBVl),
                     static_cast<Control*>(&r.Label1), static_cast<Control*>(&r.EditPrm1),
                     static_cast<Control*>(&r.ComboBPrm1), static_cast<Control*>(&r.Label2),
                     static_cast<Control*>(&r.EditPrm2), static_cast<Control*>(&r.ComboBPrm2),
                     static_cast<Control*>(&r.Label3), static_cast<Control*>(&r.CheckBdU),
                     static_cast<Control*>(&r.LabelESR), static_cast<Control*>(&r.ComboBESR),
                     static_cast<Control*>(&r.ComboBESRMd), static_cast<Control*>(&r.LabelIRng),
                     static_cast<Control*>(&r.ComboBIRng)})
    c->visible = false;
}

constexpr int kFirstRowTop = 16;  // below the group's caption

}  // namespace

// Reads the scroll box's left edge and sets its content height, so the tasks page must already be
// described.
void DescribeStepRows(Form& f, FormBuilder& b) {
  // Column headers on the caption line of the first group, right of its caption, over the
  // columns that the three groups share.
  const std::string prp = "GroupBoxPrpCh1";
  // Each header starts at its column's left: 142..252 over the value, 256..456 over the end
  // conditions, and 592..770 over ESR, ending where kEsrDuration ends (704 + 66).
  b.AddLabel(f.LabelStpHdVl, "LabelStpHdVl", prp, {kValue.left, 0, 110, kLabelHeight}, "Значение");
  b.AddLabel(f.LabelStpHdPrm, "LabelStpHdPrm", prp, {kCaption1.left, 0, 200, kLabelHeight},
             "Окончание / развертка");
  b.AddLabel(f.LabelStpHdESR, "LabelStpHdESR", prp, {kEsrCaption.left, 0, 178, kLabelHeight},
             "ESR / диапазон тока");

  // k runs on through all three loops, so their order and counts must match StepRowPlaceOf: slots
  // 0..1, then 2..36, then 37..39.
  std::size_t k = 0;
  for (int i = 0; i < kPreparationRowCount; ++i, ++k)
    DescribeRow(f, b, k, prp, kFirstRowTop + kStepRowPitch * i, 0);
  // The program rows lie in the scroll box, which sits 4 pixels in from the group's edge;
  // the columns stay in line with the other groups.
  const int boxLeft = f.ScrollBoxPrgCh1.geometry.left;
  // 35 × 22 = 770, the same content height the tasks page description gives the box.
  f.ScrollBoxPrgCh1.contentHeight = kStepRowPitch * kProgramRowCount;
  // Program rows start at top 0 because the box itself begins at 16 in the group; dx = −4 turns
  // column 142 into 138 in the box, which is 142 again in the group.
  for (int i = 0; i < kProgramRowCount; ++i, ++k)
    DescribeRow(f, b, k, "ScrollBoxPrgCh1", kStepRowPitch * i, -boxLeft);
  // Completion rows sit at 16, 38 and 60, inside the 89-pixel group.
  for (int i = 0; i < kCompletionRowCount; ++i, ++k)
    DescribeRow(f, b, k, "GroupBoxEndCh1", kFirstRowTop + kStepRowPitch * i, 0);

  // The "-dU" criterion in its group on "Настройки".
  b.AddEdit(f.EditdU, "EditdU", "GroupBoxdU", {12, 30, 60, kControlHeight}, "25", 5,
            KeyFilter::kDigitsPointMinus)
      .enabled = false;
  // The criterion starts at "25" with unit index 1, and both controls start disabled.
  b.AddComboBox(f.ComboBdU, "ComboBdU", "GroupBoxdU", {78, 30, 60, kControlHeight},
                Items(kDuUnitItems), 1)
      .enabled = false;
}

}  // namespace rod::ui

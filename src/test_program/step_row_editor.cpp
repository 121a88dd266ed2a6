/*
 * Turns one step row into its StepSlot on each refresh and reshapes the row for the chosen mode.
 * EditStepRow reads the mode text and takes that mode's ModeRules. It swaps each unit list with
 * SetUnitList and checks every visible entry through CheckEntry, which paints a failed edit red
 * and stores 0. List selections become codes through ListCode. The Description is assembled from
 * the typed texts and units as shown. At the end the edits' font colours and the list flag decide
 * the result, so every branch leaves the edits it hides black.
 */
#include "test_program/step_row_editor.h"

#include <array>
#include <cmath>
#include <string>

#include "test_program/step_lists.h"

namespace rod::program {

namespace {

using ui::StepRowControls;

// The eleven controls an operator changes in a row. They are disabled together off line and while
// the instrument runs; labels are not among them.
std::array<ui::Control*, 11> Inputs(StepRowControls& r) {
  return {&r.ComboBMd,   &r.EditVl,   &r.ComboBVl,  &r.EditPrm1,    &r.ComboBPrm1, &r.EditPrm2,
          &r.ComboBPrm2, &r.CheckBdU, &r.ComboBESR, &r.ComboBESRMd, &r.ComboBIRng};
}

// Replaces only the items that differ and keeps the selected position, so a row whose mode
// did not change keeps its lists, and a new mode's unit takes the old unit's position.
void SetUnitList(ui::ComboBox& c, UnitList list) {
  // itemIndex is saved before the items change and written back after, so the position survives
  // the resize. With four-item lists, any index 0..3 stays in range.
  const int selected = c.itemIndex;
  const auto& units = UnitItems(list);
  if (c.items.size() != units.size()) c.items.resize(units.size());
  for (std::size_t i = 0; i < units.size(); ++i)
    if (c.items[i] != units[i].text) c.items[i] = std::string(units[i].text);
  c.itemIndex = selected;
}

// Bit flags for ShowFor. A mode ORs the groups its row displays, and 0 hides everything but the
// mode list.
enum Shown : unsigned {
  kValue = 1,   // value edit and unit
  kParams = 2,  // both parameter captions, edits and units
  kDu = 4,      // "или" caption and -dU box
  kEsr = 8,     // ESR caption and period (duration while ESR is measured)
  kRange = 16,  // range caption and list
};

void ShowFor(StepRowControls& r, unsigned shown) {
  r.ComboBMd.visible = true;
  r.EditVl.visible = r.ComboBVl.visible = (shown & kValue) != 0;
  for (ui::Control* c :
       {static_cast<ui::Control*>(&r.Label1), static_cast<ui::Control*>(&r.EditPrm1),
        static_cast<ui::Control*>(&r.ComboBPrm1), static_cast<ui::Control*>(&r.Label2),
        static_cast<ui::Control*>(&r.EditPrm2), static_cast<ui::Control*>(&r.ComboBPrm2)})
    c->visible = (shown & kParams) != 0;
  r.Label3.visible = r.CheckBdU.visible = (shown & kDu) != 0;
  r.LabelESR.visible = r.ComboBESR.visible = (shown & kEsr) != 0;
  // The duration list shows for any period other than kEsrNotMeasured. An unselected period has
  // empty text, which also counts as other.
  r.ComboBESRMd.visible = (shown & kEsr) != 0 && r.ComboBESR.Text() != kEsrNotMeasured;
  r.LabelIRng.visible = r.ComboBIRng.visible = (shown & kRange) != 0;
}

// One entry: the typed text in base units, checked against its limit (and an empty unit);
// a failed entry turns red and is held as 0.
float CheckEntry(ui::Edit& edit, const ui::ComboBox& unit, const EntryRule& rule,
                 bool extraCondition = true) {
  const float v = EntryInBaseUnits(edit.text, rule.units, unit.Text());
  // extraCondition lets a caller fail the entry on a rule outside the Limit, as SweepR does with
  // its ratio. Worked: "5" in мА against kChargeCurrent is 0.005 A, stays black and is stored. "3"
  // in А exceeds 2.50001, turns red and stores 0. An unselected unit fails even a good number.
  const bool ok = extraCondition && WithinLimit(rule.limit, v) && !unit.Text().empty();
  edit.font = ok ? ui::kBlack : ui::kRed;
  return ok ? v : 0.0f;
}

// The position of a list the mode reads. A list left without a selection (a program file can
// do that) has no code to send: the row is then not valid and the field is held 0.
std::uint8_t ListCode(const ui::ComboBox& c, bool& listsValid) {
  // Index -1 or past the end clears listsValid. Nothing here sets it back to true, so one bad list
  // fails the whole row.
  if (c.itemIndex < 0 || c.itemIndex >= static_cast<int>(c.items.size())) {
    listsValid = false;
    return 0;
  }
  return static_cast<std::uint8_t>(c.itemIndex);
}

// Number and unit joined without a space, as typed: "250" and "мА" give "250мА". An unselected
// unit adds nothing.
std::string Typed(const ui::Edit& e, const ui::ComboBox& unit) {
  return e.text + unit.Text();
}

std::string EsrClause(const StepRowControls& r) {
  if (r.ComboBESR.Text() == kEsrNotMeasured) return " ESR: Не измер.";
  return " Период ESR: " + r.ComboBESR.Text() + ". Длительность ESR: " + r.ComboBESRMd.Text() + ".";
}

std::string LimitsText(const StepRowControls& r) {
  return " до " + Typed(r.EditPrm1, r.ComboBPrm1) + " или " + Typed(r.EditPrm2, r.ComboBPrm2);
}

std::string SweepText(const StepRowControls& r) {
  return " " + Typed(r.EditVl, r.ComboBVl) + " от " + Typed(r.EditPrm1, r.ComboBPrm1) + " до " +
         Typed(r.EditPrm2, r.ComboBPrm2);
}

}  // namespace

bool EditStepRow(const StepRowContext& ctx, StepRowControls& r, StepSlot& slot) {
  // Returning here skips every check, so visibility, captions and colours stay as last drawn.
  if (!ctx.connected) {
    for (ui::Control* c : Inputs(r))
      c->enabled = false;
    return false;
  }
  // Reset first, so every field the mode does not set is 0. A text that matches no mode leaves Md
  // 0 and no description.
  slot = StepSlot{};
  const bool idle = ctx.modeCode == kModeIdle;
  // Inputs are editable only while idle. When connected but running, the row is still rebuilt and
  // checked.
  for (ui::Control* c : Inputs(r))
    c->enabled = idle;

  bool listsValid = true;
  const std::optional<StepMode> found = StepModeOfItem(r.ComboBMd.Text());
  if (found) {
    const StepMode mode = *found;
    const ModeRules& rules = RulesOf(mode);
    const std::string item(StepModeItems()[static_cast<std::size_t>(mode)]);
    slot.Md = static_cast<std::uint8_t>(mode);
    switch (mode) {
      case StepMode::None:
        ShowFor(r, 0);
        r.EditVl.background = ui::kWindowColour;
        r.EditVl.font = r.EditPrm1.font = r.EditPrm2.font = ui::kBlack;
        break;

      case StepMode::ChargeCC:
      case StepMode::ChargeCP:
      case StepMode::ChargeCV:
      case StepMode::DischargeCC:
      case StepMode::DischargeCP:
      case StepMode::DischargeCR:
      case StepMode::DischargeCV: {
        const bool charge = mode == StepMode::ChargeCC || mode == StepMode::ChargeCP;
        const bool cv = mode == StepMode::ChargeCV || mode == StepMode::DischargeCV;
        // Only the two charge modes show the -dU box, and the CV modes hide ESR. Those modes
        // therefore keep dU, ESR and ESRMd at 0 from the reset.
        ShowFor(r, kValue | kParams | (charge ? kDu : 0u) | (cv ? 0u : kEsr));
        r.Label1.caption = "до:";
        r.Label2.caption = "или";
        SetUnitList(r.ComboBVl, rules.value->units);
        SetUnitList(r.ComboBPrm1, rules.param1->units);
        SetUnitList(r.ComboBPrm2, rules.param2->units);
        slot.Vl = CheckEntry(r.EditVl, r.ComboBVl, *rules.value);
        slot.Prm1 = CheckEntry(r.EditPrm1, r.ComboBPrm1, *rules.param1);
        slot.Prm2 = CheckEntry(r.EditPrm2, r.ComboBPrm2, *rules.param2);
        r.EditPrm1.background = ui::kWindowColour;
        if (cv) {
          // The value edit turns yellow only while its entry passed.
          r.EditVl.background = r.EditVl.font == ui::kRed ? ui::kWindowColour : ui::kYellow;
          slot.Description = item + " " + Typed(r.EditVl, r.ComboBVl) + LimitsText(r) + ".";
          break;
        }
        r.EditVl.background = ui::kWindowColour;
        // dU is read only for the charge modes, whose box is the only one shown.
        if (charge) slot.dU = r.CheckBdU.checked ? 1 : 0;
        slot.ESR = ListCode(r.ComboBESR, listsValid);
        // ShowFor has just set this visibility from the period's text, so it follows the current
        // choice.
        if (r.ComboBESRMd.visible) {
          slot.ESRMd = ListCode(r.ComboBESRMd, listsValid);
        } else {
          bool unused = true;  // the duration of a pulse that is not made
          slot.ESRMd = ListCode(r.ComboBESRMd, unused);
        }
        slot.Description = item + " " + Typed(r.EditVl, r.ComboBVl) + LimitsText(r);
        // The clause quotes ctx's text and unit as typed: "5" and "мВ" add " или -dU 5мВ.".
        if (slot.dU)
          slot.Description += " или -dU " + std::string(ctx.duText) + std::string(ctx.duUnit) + ".";
        slot.Description += EsrClause(r);
        break;
      }

      case StepMode::Relaxation:
      case StepMode::RecorderU:
        ShowFor(r, kValue);
        SetUnitList(r.ComboBVl, UnitList::kTime);
        slot.Vl = CheckEntry(r.EditVl, r.ComboBVl, *rules.value);
        // Only the time value is read, and the parameter fonts are reset so an earlier mode's red
        // does not fail this row.
        r.EditPrm1.font = r.EditPrm2.font = ui::kBlack;
        r.EditVl.background = r.EditPrm1.background = ui::kWindowColour;
        slot.Description = item + " " + Typed(r.EditVl, r.ComboBVl) + ".";
        break;

      case StepMode::SweepU:
      case StepMode::SweepI:
      case StepMode::SweepP:
      case StepMode::SweepR: {
        ShowFor(r, kValue | kParams | (mode == StepMode::SweepU ? kRange : 0u));
        r.Label1.caption = "от:";
        r.Label2.caption = "до:";
        SetUnitList(r.ComboBVl, rules.value->units);
        SetUnitList(r.ComboBPrm1, rules.param1->units);
        SetUnitList(r.ComboBPrm2, rules.param2->units);
        // The start is checked first because the SweepR ratio below divides by the stored start.
        slot.Prm1 = CheckEntry(r.EditPrm1, r.ComboBPrm1, *rules.param1);
        bool ratioHolds = true;
        if (mode == StepMode::SweepR) {
          // The end resistance is read against the stored start, so a failed start fails it.
          const float end =
              EntryInBaseUnits(r.EditPrm2.text, rules.param2->units, r.ComboBPrm2.Text());
          // Worked: a start of 100 Ohm and an end of 1000 Ohm give 10, inside
          // kResistanceRatioLo..Hi. An end of 2000 Ohm gives 20, so the end turns red and Prm2 is
          // 0.
          const double ratio = slot.Prm1 != 0 ? double{end} / double{slot.Prm1} : 0;
          ratioHolds = slot.Prm1 != 0 && ratio >= kResistanceRatioLo && ratio <= kResistanceRatioHi;
        }
        slot.Prm2 = CheckEntry(r.EditPrm2, r.ComboBPrm2, *rules.param2, ratioHolds);
        // The rate: the slot keeps the duration it gives.
        const float rate = EntryInBaseUnits(r.EditVl.text, rules.value->units, r.ComboBVl.Text());
        // The duration uses the stored start and end, where a failed entry is 0. Worked: 3 V to 4
        // V at 1 мВ/с is 1 / 0.001 = 1000 s and passes. A rate of 0 gives 0 s and a negative rate
        // gives a negative duration, and both fall below the 1 s floor.
        const float duration =
            rate != 0 ? static_cast<float>(std::fabs(double{slot.Prm1} - double{slot.Prm2}) /
                                           double{rate})
                      : 0.0f;
        // The rate's unit must be selected only for SweepU and SweepR. For SweepI and SweepP an
        // empty unit counts with factor 1.
        const bool unitTested = mode == StepMode::SweepU || mode == StepMode::SweepR;
        const bool ok = WithinLimit(kSweepDurationLimit, duration) &&
                        !(unitTested && r.ComboBVl.Text().empty());
        r.EditVl.font = ok ? ui::kBlack : ui::kRed;
        // Vl carries the duration in seconds, not the typed rate.
        slot.Vl = ok ? duration : 0.0f;
        r.EditVl.background = ui::kWindowColour;
        r.EditPrm1.background = mode == StepMode::SweepU && r.EditPrm1.font != ui::kRed
                                    ? ui::kYellow
                                    : ui::kWindowColour;
        slot.Description = item + SweepText(r);
        if (mode == StepMode::SweepU) {
          // The current range is read only for SweepU, the one sweep that shows its list.
          slot.IRng = ListCode(r.ComboBIRng, listsValid);
          slot.Description += ". Диапазон тока: " + r.ComboBIRng.Text() + ".";
        } else {
          slot.Description += ".";
        }
        break;
      }

      case StepMode::SelfDischarge:
        ShowFor(r, kParams);
        r.Label1.caption = "до:";
        r.Label2.caption = "или";
        SetUnitList(r.ComboBPrm1, rules.param1->units);
        SetUnitList(r.ComboBPrm2, rules.param2->units);
        slot.Prm1 = CheckEntry(r.EditPrm1, r.ComboBPrm1, *rules.param1);
        slot.Prm2 = CheckEntry(r.EditPrm2, r.ComboBPrm2, *rules.param2);
        // SelfDischarge has no value entry, so its edit is reset to black and the final check
        // ignores it.
        r.EditVl.font = ui::kBlack;
        r.EditVl.background = r.EditPrm1.background = ui::kWindowColour;
        slot.Description = item + LimitsText(r) + ".";
        break;
    }
  }

  const bool anyRed =
      r.EditVl.font == ui::kRed || r.EditPrm1.font == ui::kRed || r.EditPrm2.font == ui::kRed;
  // A failed row loses its description, while Md and any values that passed stay in the slot.
  if (anyRed || !listsValid) {
    slot.Description.clear();
    return false;
  }
  // When connected but running, a valid row still returns false.
  return idle;
}

}  // namespace rod::program

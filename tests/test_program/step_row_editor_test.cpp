/*
 * Tests EditStepRow, which reads one row of form controls into a StepSlot and reports whether the
 * row is valid. Along the way it builds the slot's description, holds invalid entries as 0 with a
 * red font, and sets the row's captions, unit lists, visibility, colours and enabled state from
 * the selected mode. The fixture describes a form, takes step row 2, and passes a context of
 * connection flag, mode code and dU text and unit. The -dU criterion is written into descriptions
 * from that context. Set fills the row by item positions, so unit indices mean whatever the mode's
 * lists hold at those positions. The key filters for the entry fields are tested at the end.
 */
#include "test_program/step_row_editor.h"

#include <gtest/gtest.h>

#include "test_program/key_filters.h"
#include "ui/form.h"

namespace rod::program {
namespace {

using ui::StepRowControls;

// A form as described, and the first program row of it.
class StepRowEditor : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so form_ is constructed before it is described
  // and before row refers into it.
  StepRowEditor() : description_(ui::DescribeForm(form_, {})), row(form_.StepRows[2]) {}

  // Mode by item index, then value, parameter 1 and parameter 2 as typed with their unit
  // positions.
  void Set(StepMode mode, std::string vl, int vlUnit, std::string p1 = "1", int p1Unit = 0,
           std::string p2 = "1", int p2Unit = 0) {
    row.ComboBMd.itemIndex = static_cast<int>(mode);
    row.EditVl.text = std::move(vl);
    row.ComboBVl.itemIndex = vlUnit;
    row.EditPrm1.text = std::move(p1);
    row.ComboBPrm1.itemIndex = p1Unit;
    row.EditPrm2.text = std::move(p2);
    row.ComboBPrm2.itemIndex = p2Unit;
  }
  // True only when the row is valid and the editor is connected and idle; the slot may still be
  // updated when it returns false.
  bool Edit() { return EditStepRow(ctx, row, slot); }

  ui::Form form_;
  ui::FormDescription description_;
  StepRowControls& row;
  StepSlot slot;
  // Connected, idle, and a -dU criterion of 25 mV for descriptions that include it.
  StepRowContext ctx{true, kModeIdle, "25", "мВ"};
};

TEST_F(StepRowEditor, ChargeWithDuAndEsrAsInTheWorkedExample) {
  // Time unit position 2 is hours, so "1" becomes Prm2 = 3600 s.
  Set(StepMode::ChargeCC, "1", 0, "4.2", 0, "1", 2);  // 1 А до 4.2 В или 1 ч
  row.CheckBdU.checked = true;
  row.ComboBESR.itemIndex = 6;    // "1мин"
  row.ComboBESRMd.itemIndex = 0;  // "0.1с"
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.Description,
            "Заряд CC 1А до 4.2В или 1ч или -dU 25мВ. Период ESR: 1мин. Длительность ESR: 0.1с.");
  // Md holds the mode's item position; ChargeCC is 1.
  EXPECT_EQ(slot.Md, 1);
  EXPECT_EQ(slot.Vl, 1.0f);
  EXPECT_EQ(slot.Prm1, 4.2f);
  EXPECT_EQ(slot.Prm2, 3600.0f);
  EXPECT_EQ(slot.dU, 1);
  EXPECT_EQ(slot.ESR, 6);
  EXPECT_EQ(slot.ESRMd, 0);
  // The row's look: captions, units, what is shown.
  EXPECT_EQ(row.Label1.caption, "до:");
  EXPECT_EQ(row.Label2.caption, "или");
  EXPECT_EQ(row.ComboBVl.items, (std::vector<std::string>{"А", "мА", "мкА", ""}));
  EXPECT_EQ(row.ComboBPrm2.Text(), "ч");
  for (const ui::Control* c :
       {static_cast<const ui::Control*>(&row.EditVl), static_cast<const ui::Control*>(&row.Label3),
        static_cast<const ui::Control*>(&row.CheckBdU),
        static_cast<const ui::Control*>(&row.ComboBESRMd)})
    EXPECT_TRUE(c->visible);
  EXPECT_FALSE(row.ComboBIRng.visible);
  EXPECT_TRUE(row.ComboBMd.enabled);

  // Unticking -dU drops the "или -dU 25мВ." part and sets dU to 0.
  row.CheckBdU.checked = false;
  Edit();
  EXPECT_EQ(slot.Description,
            "Заряд CC 1А до 4.2В или 1ч Период ESR: 1мин. Длительность ESR: 0.1с.");
  EXPECT_EQ(slot.dU, 0);

  // With ESR "Не измер.", the duration list is hidden and left out of the description.
  row.ComboBESR.itemIndex = 0;  // "Не измер."
  Edit();
  EXPECT_EQ(slot.Description, "Заряд CC 1А до 4.2В или 1ч ESR: Не измер.");
  EXPECT_EQ(slot.ESR, 0);
  EXPECT_FALSE(row.ComboBESRMd.visible);
}

TEST_F(StepRowEditor, VoltageSweepAsInTheWorkedExample) {
  Set(StepMode::SweepU, "10", 1, "1", 0, "2", 0);  // 10 мВ/с от 1 В до 2 В
  row.ComboBIRng.itemIndex = 2;                    // "100мА"
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.Description, "Развертка U 10мВ/с от 1В до 2В. Диапазон тока: 100мА.");
  // The value becomes the sweep's duration: (2 V − 1 V) / 0.010 V/s = 100 s.
  EXPECT_EQ(slot.Vl, 100.0f);  // the duration, not the rate
  EXPECT_EQ(slot.IRng, 2);
  EXPECT_EQ(row.Label1.caption, "от:");
  EXPECT_EQ(row.Label2.caption, "до:");
  EXPECT_TRUE(row.ComboBIRng.visible);
  EXPECT_FALSE(row.ComboBESR.visible);
  EXPECT_EQ(row.EditPrm1.background, ui::kYellow);

  // Equal ends: the rate turns red although the rate itself is fine.
  row.EditPrm2.text = "1";
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.EditVl.font, ui::kRed);
  EXPECT_EQ(row.EditPrm1.font, ui::kBlack);
  EXPECT_EQ(slot.Vl, 0.0f);
  EXPECT_EQ(slot.Description, "");

  row.EditPrm2.text = "2";
  row.EditVl.text = "0";  // a rate of 0
  EXPECT_FALSE(Edit());
  // A rate of -10 mV/s gives (2 − 1) / -0.01 = -100 s, which fails the duration limit.
  row.EditVl.text = "-10";  // a negative rate gives a negative duration
  EXPECT_FALSE(Edit());
  row.EditVl.text = "10";
  row.ComboBVl.itemIndex = 3;  // the empty item of the voltage rates
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.EditVl.font, ui::kRed);
}

TEST_F(StepRowEditor, AWrongEntryTurnsRedAndIsHeldZero) {
  Set(StepMode::ChargeCC, "2.6", 0, "4.2", 0, "1", 2);
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.EditVl.font, ui::kRed);
  EXPECT_EQ(slot.Vl, 0.0f);
  EXPECT_EQ(slot.Prm1, 4.2f);  // the other entries stand
  EXPECT_EQ(slot.Description, "");
  // Corrected: black again at the next run.
  row.EditVl.text = "2.5";
  EXPECT_TRUE(Edit());
  EXPECT_EQ(row.EditVl.font, ui::kBlack);
  EXPECT_EQ(slot.Vl, 2.5f);
}

TEST_F(StepRowEditor, AModeChangeKeepsTheUnitPositions) {
  // The unit position is kept across the mode change, so position 1 (mA) becomes mW and "1" is
  // held as 0.001 W.
  Set(StepMode::ChargeCC, "1", 1, "4.2", 0, "1", 0);  // 1 мА
  ASSERT_TRUE(Edit());
  row.ComboBMd.itemIndex = static_cast<int>(StepMode::ChargeCP);
  EXPECT_TRUE(Edit());
  EXPECT_EQ(row.ComboBVl.Text(), "мВт");
  EXPECT_EQ(slot.Vl, 0.001f);

  // Position 2 ("мкА") means the empty text of a voltage: red until a unit is chosen.
  Set(StepMode::ChargeCC, "2.5", 2, "0.1", 0, "1", 0);
  ASSERT_TRUE(Edit());
  row.ComboBMd.itemIndex = static_cast<int>(StepMode::ChargeCV);
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.ComboBVl.Text(), "");
  EXPECT_EQ(row.EditVl.font, ui::kRed);
  // The held-voltage field is yellow only while its value is valid; otherwise it uses the window
  // colour.
  EXPECT_EQ(row.EditVl.background, ui::kWindowColour);
  row.ComboBVl.itemIndex = 0;
  EXPECT_TRUE(Edit());
  EXPECT_EQ(row.EditVl.background, ui::kYellow);  // a valid held voltage
}

TEST_F(StepRowEditor, NoneClearsTheSlotWhateverTheRowShows) {
  Set(StepMode::ChargeCC, "abc", 0);
  row.CheckBdU.checked = true;
  EXPECT_FALSE(Edit());
  // Mode "Нет" resets the slot to its default whatever the row holds, resets the font to black and
  // hides the entries.
  row.ComboBMd.itemIndex = 0;
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot, StepSlot{});
  EXPECT_EQ(row.EditVl.font, ui::kBlack);
  EXPECT_FALSE(row.EditVl.visible);
  EXPECT_FALSE(row.CheckBdU.visible);
  EXPECT_TRUE(row.ComboBMd.visible);
}

TEST_F(StepRowEditor, AModeListWithoutSelectionLeavesTheSlotClearedAndTheLookAlone) {
  Set(StepMode::DischargeCC, "1", 0, "2", 0, "60", 0);
  ASSERT_TRUE(Edit());
  // With no mode selected, the slot is cleared but the row keeps its previous look and captions.
  row.ComboBMd.itemIndex = -1;  // a program file's mode line of 20
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot, StepSlot{});
  EXPECT_TRUE(row.EditVl.visible);
  EXPECT_TRUE(row.ComboBESR.visible);
  EXPECT_EQ(row.Label1.caption, "до:");
}

TEST_F(StepRowEditor, OfflineRowsAreDisabledAndTheirSlotsKept) {
  Set(StepMode::Relaxation, "5", 1);
  ASSERT_TRUE(Edit());
  const StepSlot before = slot;
  row.EditVl.text = "7";
  // Offline: the edit reports failure, the slot keeps its earlier contents and every control is
  // disabled.
  ctx.connected = false;
  EXPECT_FALSE(Edit());
  EXPECT_EQ(slot, before);
  EXPECT_FALSE(row.ComboBMd.enabled);
  EXPECT_FALSE(row.EditVl.enabled);
  EXPECT_FALSE(row.ComboBIRng.enabled);

  // Busy: still disabled, but the slot follows the controls.
  ctx.connected = true;
  // Busy: the controls stay disabled, but the slot is read again, so 7 min is held as 420 s.
  ctx.modeCode = 0x42;
  EXPECT_FALSE(Edit());
  EXPECT_FALSE(row.EditVl.enabled);
  EXPECT_EQ(slot.Vl, 420.0f);
  EXPECT_EQ(slot.Description, "Релаксация 7мин.");
}

TEST_F(StepRowEditor, ResistanceSweepNeedsAValidStartAndARatioWithinTen) {
  // Duration = (100 Ω − 10 Ω) / 1 Ω/s = 90 s.
  Set(StepMode::SweepR, "1", 1, "10", 0, "100", 0);  // 1 Ом/с from 10 to 100 Ом
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.Vl, 90.0f);
  // An end of 150 Ω is 15 times the start, above the allowed ratio of 10, so only the end turns
  // red.
  row.EditPrm2.text = "150";  // ratio 15
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.EditPrm2.font, ui::kRed);
  EXPECT_EQ(row.EditPrm1.font, ui::kBlack);
  row.EditPrm2.text = "20";
  // A start under the lower limit invalidates the end as well. Both turn red and both are held as
  // 0.
  row.EditPrm1.text = "1";  // below 1.9999 Ohm: the end fails with it
  EXPECT_FALSE(Edit());
  EXPECT_EQ(row.EditPrm1.font, ui::kRed);
  EXPECT_EQ(row.EditPrm2.font, ui::kRed);
  EXPECT_EQ(slot.Prm1, 0.0f);
  EXPECT_EQ(slot.Prm2, 0.0f);
}

TEST_F(StepRowEditor, SelfDischargeHasNoValue) {
  // Self-discharge hides the value field, which is then neither checked nor red and is held as 0.
  Set(StepMode::SelfDischarge, "abc", 0, "-0.5", 0, "0", 0);
  row.EditVl.font = ui::kRed;
  EXPECT_TRUE(Edit());
  EXPECT_EQ(row.EditVl.font, ui::kBlack);  // hidden, so not red
  EXPECT_FALSE(row.EditVl.visible);
  EXPECT_TRUE(row.EditPrm1.visible);
  EXPECT_EQ(slot.Vl, 0.0f);
  EXPECT_EQ(slot.Prm1, -0.5f);
  EXPECT_EQ(slot.Description, "Саморазряд до -0.5В или 0с.");
  // A time of 0 s passes and 0.5 s fails, while 0.5 min = 30 s passes.
  row.EditPrm2.text = "0.5";  // half a second fails, half a minute passes
  EXPECT_FALSE(Edit());
  row.ComboBPrm2.itemIndex = 1;
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.Prm2, 30.0f);
}

TEST_F(StepRowEditor, DescriptionsOfEveryMode) {
  struct Case {
    StepMode mode;
    const char* vl;
    int vlUnit;
    const char* p1;
    int p1Unit;
    const char* p2;
    int p2Unit;
    const char* description;
  } cases[] = {
      {StepMode::ChargeCP, "5", 1, "4.1", 0, "30", 1,
       "Заряд CP 5мВт до 4.1В или 30мин Период ESR: 1с. Длительность ESR: 0.1с."},
      {StepMode::ChargeCV, "4.2", 0, "50", 1, "2", 2, "Дозаряд CV 4.2В до 50мА или 2ч."},
      {StepMode::DischargeCC, "-1", 0, "2.5", 0, "1", 2,
       "Разряд CC -1А до 2.5В или 1ч Период ESR: 1с. Длительность ESR: 0.1с."},
      {StepMode::DischargeCP, "2", 0, "-1", 0, "1", 3,
       "Разряд CP 2Вт до -1В или 1сут Период ESR: 1с. Длительность ESR: 0.1с."},
      {StepMode::DischargeCR, "1", 1, "2", 0, "10", 0,
       "Разряд CR 1кОм до 2В или 10с Период ESR: 1с. Длительность ESR: 0.1с."},
      {StepMode::DischargeCV, "-0.5", 0, "0", 0, "10", 0, "Доразряд CV -0.5В до 0А или 10с."},
      {StepMode::RecorderU, "12", 2, "x", 0, "y", 0, "Самописец U 12ч."},
      {StepMode::SweepI, "1", 1, "0.01", 0, "0.1", 0, "Развертка I 1мА/с от 0.01А до 0.1А."},
      {StepMode::SweepP, "1", 1, "0.1", 0, "0.2", 0, "Развертка P 1мВт/с от 0.1Вт до 0.2Вт."},
      {StepMode::SweepR, "1", 1, "1", 1, "2", 1, "Развертка R 1Ом/с от 1кОм до 2кОм."},
  };
  // Modes with ESR add the default period "1с." and duration "0.1с." to the description. The CV,
  // sweep and recorder modes add none, and the recorder ignores both parameters even when they are
  // not numbers.
  for (const auto& c : cases) {
    Set(c.mode, c.vl, c.vlUnit, c.p1, c.p1Unit, c.p2, c.p2Unit);
    EXPECT_TRUE(Edit()) << c.description;
    EXPECT_EQ(slot.Description, c.description);
  }
  // A -dU box outside modes 1 and 2 is neither read nor told.
  row.CheckBdU.checked = true;
  Set(StepMode::DischargeCC, "1", 0, "2", 0, "3", 0);
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.dU, 0);
  EXPECT_FALSE(row.CheckBdU.visible);
}

TEST_F(StepRowEditor, ResistanceInKiloOhm) {
  Set(StepMode::DischargeCR, "1", 1, "2", 0, "10", 0);
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.Vl, 1000.0f);
  row.EditVl.text = "0.5";
  row.ComboBVl.itemIndex = 0;
  EXPECT_FALSE(Edit());
}

TEST_F(StepRowEditor, AListTheModeReadsMustHaveASelection) {
  Set(StepMode::DischargeCC, "1", 0, "2", 0, "60", 0);
  // An ESR list with no selection fails the row and clears the description.
  row.ComboBESR.itemIndex = -1;  // a program file's position out of the list
  EXPECT_FALSE(Edit());
  EXPECT_EQ(slot.ESR, 0);
  EXPECT_EQ(slot.Description, "");
  // The duration of a pulse that is not made does not matter.
  row.ComboBESR.itemIndex = 0;
  // The pulse duration only needs a selection when ESR is measured, so at ESR position 2 the -1
  // fails.
  row.ComboBESRMd.itemIndex = -1;
  EXPECT_TRUE(Edit());
  EXPECT_EQ(slot.ESRMd, 0);
  row.ComboBESR.itemIndex = 2;
  EXPECT_FALSE(Edit());
  // Not read by the mode: no matter.
  Set(StepMode::Relaxation, "1", 0);
  // Relaxation does not read the current range, but a voltage sweep does, so the same -1 fails
  // there.
  row.ComboBIRng.itemIndex = -1;
  EXPECT_TRUE(Edit());
  Set(StepMode::SweepU, "10", 1, "1", 0, "2", 0);
  EXPECT_FALSE(Edit());
}

// Edit_KeyPress passes only digits and backspace (8). Edit_KeyPress_PointMns also passes '.' and
// '-'. Every other key listed here is rejected by both.
TEST(KeyFilters, DigitsBackspaceAndForValuesPointAndMinus) {
  for (char32_t key : {U'0', U'5', U'9', char32_t{8}}) {
    EXPECT_TRUE(Edit_KeyPress(key)) << static_cast<unsigned>(key);
    EXPECT_TRUE(Edit_KeyPress_PointMns(key)) << static_cast<unsigned>(key);
  }
  for (char32_t key : {U'.', U'-'}) {
    EXPECT_FALSE(Edit_KeyPress(key));
    EXPECT_TRUE(Edit_KeyPress_PointMns(key));
  }
  for (char32_t key : {U',', U'e', U'+', U' ', U'а', char32_t{22}, char32_t{13}}) {
    EXPECT_FALSE(Edit_KeyPress(key)) << static_cast<unsigned>(key);
    EXPECT_FALSE(Edit_KeyPress_PointMns(key)) << static_cast<unsigned>(key);
  }
}

}  // namespace
}  // namespace rod::program

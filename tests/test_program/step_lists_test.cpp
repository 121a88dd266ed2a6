/*
 * Tests the fixed item lists (step modes, ESR periods and durations, current ranges, units), the
 * unit factors, and the per-mode limits used to check step entries. StepMode values, cast to int,
 * serve as positions in StepModeItems, and CurrentRange values serve likewise in
 * CurrentRangeItems. Check mirrors the step editor: it picks a mode's rule for one entry, converts
 * the typed text and unit to base units with EntryInBaseUnits, and tests the result with
 * WithinLimit. A mode with no rule for an entry fails every case for that entry.
 */
#include "test_program/step_lists.h"

#include <gtest/gtest.h>

namespace rod::program {
namespace {

TEST(StepLists, ItemsInTheInstrumentsOrder) {
  // A mode's position in this list is its StepMode value, so the items must keep the instrument's
  // order.
  EXPECT_EQ(StepModeItems()[0], "Нет");
  EXPECT_EQ(StepModeItems()[9], "Развертка U");
  EXPECT_EQ(StepModeItems()[14], "Самописец U");
  EXPECT_EQ(StepModeOfItem("Разряд CR"), StepMode::DischargeCR);
  // Text matching no item gives no mode rather than a default.
  EXPECT_EQ(StepModeOfItem(""), std::nullopt);
  EXPECT_EQ(EsrPeriodItems()[3], "5с.");  // the point is part of the item
  EXPECT_EQ(EsrPeriodItems()[15], "1сут");
  EXPECT_EQ(EsrDurationItems()[14], "2ч");
  EXPECT_EQ(CurrentRangeItems()[static_cast<int>(CurrentRange::k50uA)], "50мкА");
}

TEST(StepLists, UnitFactors) {
  // Factors convert a unit to the base unit: µA to A, days to seconds, and so on.
  EXPECT_EQ(UnitFactor(UnitList::kCurrent, "мкА"), 0.000001);
  EXPECT_EQ(UnitFactor(UnitList::kTime, "сут"), 86400);
  EXPECT_EQ(UnitFactor(UnitList::kResistanceRate, "мОм/с"), 0.001);
  EXPECT_EQ(UnitFactor(UnitList::kCurrentRate, "нА/с"), 1e-9);
  // A unit text missing from the chosen list gives factor 1, so the number passes through
  // unchanged.
  EXPECT_EQ(UnitFactor(UnitList::kVoltage, "мА"), 1);  // not in the list
  // Some lists carry an empty item, such as the power list's fourth item.
  EXPECT_EQ(UnitItems(UnitList::kPower)[3].text, "");
  EXPECT_EQ(UnitItems(UnitList::kResistance)[1].text, "кОм");
}

// Each entry as the step editor checks it: the typed text and unit to base units, then the
// mode's limit for that entry.
struct LimitCase {
  StepMode mode;
  int entry;  // 0 value, 1 parameter 1, 2 parameter 2
  const char* text;
  const char* unit;
  bool passes;
};

// Returns whether one typed entry would pass the mode's check.
bool Check(const LimitCase& c) {
  const ModeRules& rules = RulesOf(c.mode);
  // Entry 0 is the value, 1 is parameter 1 and 2 is parameter 2.
  const auto& rule = c.entry == 0 ? rules.value : c.entry == 1 ? rules.param1 : rules.param2;
  // The mode has no rule for this entry, so it is not entered and counts as failing.
  if (!rule) return false;
  const float v = EntryInBaseUnits(c.text, rule->units, c.unit);
  return WithinLimit(rule->limit, v);
}

TEST(StepLimits, BoundariesAndSignsOfEveryMode) {
  using M = StepMode;
  // Limits sit just beyond their round numbers: 2.5001 A fails against the upper end of 2.50001, 1
  // µA falls under 2.49999e-6, and 325 days (28 080 000 s) passes while 326 days (28 166 400 s)
  // fails. Signs depend on the mode, so discharge values are negative. Text that is not a number,
  // including a decimal comma, fails.
  const LimitCase cases[] = {
      // charge current: 2.49999e-6 .. 2.50001 A
      {M::ChargeCC, 0, "2.5", "А", true},
      {M::ChargeCC, 0, "2.6", "А", false},
      {M::ChargeCC, 0, "2.5001", "А", false},
      {M::ChargeCC, 0, "1", "мкА", false},
      {M::ChargeCC, 0, "2.5", "мкА", true},
      {M::ChargeCC, 0, "-1", "А", false},
      {M::ChargeCC, 0, "2500", "мА", true},
      {M::ChargeCC, 1, "0", "В", true},
      {M::ChargeCC, 1, "4.5", "В", true},
      {M::ChargeCC, 1, "4.51", "В", false},
      {M::ChargeCC, 1, "-0.1", "В", false},
      {M::ChargeCC, 2, "1", "с", true},
      {M::ChargeCC, 2, "0.99", "с", false},
      {M::ChargeCC, 2, "325", "сут", true},
      {M::ChargeCC, 2, "326", "сут", false},
      {M::ChargeCC, 2, "28147496", "с", true},
      {M::ChargeCC, 2, "28147500", "с", false},
      // power: 9.999e-6 .. 10.0001 W
      {M::ChargeCP, 0, "10", "Вт", true},
      {M::ChargeCP, 0, "10.01", "Вт", false},
      {M::ChargeCP, 0, "10", "мкВт", true},
      {M::ChargeCP, 0, "9.99", "мкВт", false},
      {M::DischargeCP, 0, "-10", "Вт", true},
      {M::DischargeCP, 0, "-10.01", "Вт", false},
      {M::DischargeCP, 1, "-4.5", "В", true},
      // CV: held voltage 0 .. 4.50001 V, end current 0 .. 2.50001 A
      {M::ChargeCV, 0, "0", "В", true},
      {M::ChargeCV, 0, "-0.1", "В", false},
      {M::ChargeCV, 1, "0", "А", true},
      {M::ChargeCV, 1, "-0.1", "А", false},
      {M::DischargeCV, 0, "-4.5", "В", true},
      {M::DischargeCV, 0, "-4.6", "В", false},
      {M::DischargeCV, 1, "0", "А", true},
      {M::DischargeCV, 1, "-1", "мкА", false},
      {M::DischargeCV, 1, "-2.5", "мкА", true},
      {M::DischargeCV, 1, "-2.5", "А", true},
      // discharge current keeps its sign
      {M::DischargeCC, 0, "-1", "А", true},
      {M::DischargeCC, 0, "0", "А", false},
      {M::DischargeCC, 1, "-4.5", "В", true},
      {M::DischargeCC, 1, "-4.5001", "В", false},
      // load resistance 0.9999 .. 1 000 100 Ohm
      {M::DischargeCR, 0, "1", "кОм", true},
      {M::DischargeCR, 0, "0.5", "Ом", false},
      {M::DischargeCR, 0, "1000", "кОм", true},
      {M::DischargeCR, 0, "1001", "кОм", false},
      {M::DischargeCR, 1, "-1", "В", false},
      // relaxation and recorder: time only
      {M::Relaxation, 0, "1", "мин", true},
      {M::Relaxation, 0, "0", "с", false},
      {M::RecorderU, 0, "326", "сут", false},
      {M::Relaxation, 1, "1", "В", false},  // not entered
      // sweep ends
      {M::SweepU, 1, "-4.5", "В", true},
      {M::SweepU, 2, "4.6", "В", false},
      {M::SweepI, 1, "-2.5", "А", true},
      {M::SweepI, 1, "0", "А", true},
      {M::SweepI, 2, "2.6", "А", false},
      {M::SweepP, 1, "-3.276", "Вт", true},
      {M::SweepP, 2, "3.3", "Вт", false},
      {M::SweepR, 1, "2", "Ом", true},
      {M::SweepR, 1, "1.9", "Ом", false},
      {M::SweepR, 2, "1000", "кОм", true},
      // self-discharge: time 0 passes, else 1 s up
      {M::SelfDischarge, 2, "0", "с", true},
      {M::SelfDischarge, 2, "0.5", "с", false},
      {M::SelfDischarge, 2, "0.5", "мин", true},
      {M::SelfDischarge, 1, "-4.5", "В", true},
      {M::SelfDischarge, 0, "1", "с", false},  // not entered
      // texts that are no number
      {M::ChargeCC, 0, "", "А", false},
      {M::ChargeCC, 0, "1,5", "А", false},
      {M::DischargeCV, 1, "abc", "А", false},
  };
  // On failure, the message names the mode through its item text along with the entry, text and
  // unit.
  for (const auto& c : cases)
    EXPECT_EQ(Check(c), c.passes) << StepModeItems()[static_cast<int>(c.mode)] << " entry "
                                  << c.entry << ": " << c.text << " " << c.unit;
}

TEST(StepLimits, EntriesAreHeldAsFloatsInBaseUnits) {
  // Results are floats, so each expected value is the float of the product: 25 × 0.001 is rounded
  // to float, not compared as a double.
  EXPECT_EQ(EntryInBaseUnits("1", UnitList::kResistance, "кОм"), 1000.0f);
  EXPECT_EQ(EntryInBaseUnits("25", UnitList::kVoltage, "мВ"), static_cast<float>(25 * 0.001));
  EXPECT_EQ(EntryInBaseUnits("0.1", UnitList::kCurrent, "А"), 0.1f);
  // Text that is not a number converts to -1e15. That is below the lower end of every limit tested
  // above, so such text fails them all.
  EXPECT_EQ(EntryInBaseUnits("x", UnitList::kCurrent, "А"), static_cast<float>(-1e15));
  // The duration of a sweep uses the same limit as a time limit.
  EXPECT_TRUE(WithinLimit(kSweepDurationLimit, 100));
  EXPECT_FALSE(WithinLimit(kSweepDurationLimit, 0));
  EXPECT_FALSE(WithinLimit(kSweepDurationLimit, -100));
}

}  // namespace
}  // namespace rod::program

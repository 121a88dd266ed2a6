/*
 * Provides the lists a step row offers, the factors that turn a typed entry into base units, and
 * the limits for each mode. A row's mode text becomes a StepMode through StepModeOfItem. RulesOf
 * then gives the unit list and Limit for each entry the mode reads. EntryInBaseUnits and
 * WithinLimit turn the typed text and the chosen unit into a checked base-unit value. Unit lists
 * and rules are function-local static constants, so the references returned to them stay valid for
 * the whole run.
 */
#include "test_program/step_lists.h"

#include <cmath>

#include "base/number_text.h"
#include "ui/step_row_items.h"

namespace rod::program {

const std::array<std::string_view, kStepModeCount>& StepModeItems() {
  return ui::kStepModeItems;
}

// Linear search. The first item equal to the text gives its position as the StepMode, so the item
// order must follow the enum.
std::optional<StepMode> StepModeOfItem(std::string_view text) {
  const auto& items = StepModeItems();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<StepMode>(i);
  return std::nullopt;
}

const std::array<std::string_view, 16>& EsrPeriodItems() {
  return ui::kEsrPeriodItems;
}

const std::array<std::string_view, 15>& EsrDurationItems() {
  return ui::kEsrDurationItems;
}

const std::array<std::string_view, kCurrentRangeCount>& CurrentRangeItems() {
  return ui::kCurrentRangeItems;
}

// Every list has exactly kUnitPositions entries, and shorter lists are padded with empty texts of
// factor 1, which CheckEntry refuses as a unit. Positions matter because SetUnitList keeps the
// selected index when it swaps lists. For example, "мА" at position 1 becomes "мВ" when a row
// turns from a current to a voltage entry.
const std::array<Unit, kUnitPositions>& UnitItems(UnitList list) {
  using U = std::array<Unit, kUnitPositions>;
  static constexpr U kCurrent = {{{"А", 1}, {"мА", 0.001}, {"мкА", 0.000001}, {"", 1}}};
  static constexpr U kVoltage = {{{"В", 1}, {"мВ", 0.001}, {"", 1}, {"", 1}}};
  static constexpr U kPower = {{{"Вт", 1}, {"мВт", 0.001}, {"мкВт", 0.000001}, {"", 1}}};
  static constexpr U kResistance = {{{"Ом", 1}, {"кОм", 1000}, {"", 1}, {"", 1}}};
  static constexpr U kTime = {{{"с", 1}, {"мин", 60}, {"ч", 3600}, {"сут", 86400}}};
  static constexpr U kVoltageRate = {{{"В/с", 1}, {"мВ/с", 0.001}, {"мкВ/с", 0.000001}, {"", 1}}};
  static constexpr U kCurrentRate = {
      {{"А/с", 1}, {"мА/с", 0.001}, {"мкА/с", 0.000001}, {"нА/с", 1e-9}}};
  static constexpr U kPowerRate = {
      {{"Вт/с", 1}, {"мВт/с", 0.001}, {"мкВт/с", 0.000001}, {"нВт/с", 1e-9}}};
  // Unlike the other lists, position 0 here is not the base unit but мОм/с with factor 0.001.
  static constexpr U kResistanceRate = {{{"мОм/с", 0.001}, {"Ом/с", 1}, {"кОм/с", 1000}, {"", 1}}};
  switch (list) {
    case UnitList::kCurrent:
      return kCurrent;
    case UnitList::kVoltage:
      return kVoltage;
    case UnitList::kPower:
      return kPower;
    case UnitList::kResistance:
      return kResistance;
    case UnitList::kTime:
      return kTime;
    case UnitList::kVoltageRate:
      return kVoltageRate;
    case UnitList::kCurrentRate:
      return kCurrentRate;
    case UnitList::kPowerRate:
      return kPowerRate;
    case UnitList::kResistanceRate:
      return kResistanceRate;
  }
  // Reached only for a value outside the enumerators, which falls back to the current list.
  return kCurrent;
}

double UnitFactor(UnitList list, std::string_view text) {
  for (const Unit& u : UnitItems(list))
    if (u.text == text) return u.factor;
  return 1;
}

// Worked: "250" with "мА" in the current list is 250.0f times 0.001, about 0.25 A after float
// rounding. An unparsed text is scaled too, so -1e15 with factor 0.001 is still -1e12.
float EntryInBaseUnits(std::string_view text, UnitList list, std::string_view unitText) {
  const float typed = static_cast<float>(ParseNumber(text).value_or(kNotANumber));
  return static_cast<float>(static_cast<double>(typed) * UnitFactor(list, unitText));
}

// zeroPasses is tested before the sign is dropped, so an exact 0 passes even where lo is above 0.
// Worked with kSignedCurrent: -0.5 A becomes 0.5 and passes, while -3 A becomes 3 and fails hi.
bool WithinLimit(const Limit& limit, double x) {
  if (limit.zeroPasses && x == 0) return true;
  const double v = limit.magnitude ? std::fabs(x) : x;
  return v >= limit.lo && v <= limit.hi;
}

namespace {

// Bounds as the instrument's makers wrote them: a hair outside the round figure, so that a
// value typed in decimal and held as a float is not refused at the edge.
constexpr double kMaxCurrent = 2.50001;
constexpr double kMinCurrent = 2.49999e-6;
constexpr double kMaxPower = 10.0001;
constexpr double kMinPower = 9.999e-6;
constexpr double kMaxVoltage = 4.50001;
constexpr double kMaxSweepPower = 3.276001;
constexpr double kMinResistance = 0.9999;
constexpr double kMinSweepResistance = 1.9999;
constexpr double kMaxResistance = 1000100;

// Time limits are in seconds, at least 1 s. The optional variant also lets 0 s through, as used by
// the SelfDischarge row's last entry.
constexpr Limit kTimeLimit{1, kMaxSeconds};
constexpr Limit kOptionalTimeLimit{1, kMaxSeconds, false, true};
constexpr Limit kChargeCurrent{kMinCurrent, kMaxCurrent};
// The signed variants bound the magnitude, so a negative current or power keeps its sign and is
// judged on |x|.
constexpr Limit kSignedCurrent{kMinCurrent, kMaxCurrent, true};
constexpr Limit kChargePower{kMinPower, kMaxPower};
constexpr Limit kSignedPower{kMinPower, kMaxPower, true};
constexpr Limit kPositiveVoltage{0, kMaxVoltage};
// A plain interval, not a magnitude bound: any value from -kMaxVoltage to kMaxVoltage passes, 0
// included.
constexpr Limit kSignedVoltage{-kMaxVoltage, kMaxVoltage};

constexpr EntryRule Rule(UnitList u, Limit l) {
  return EntryRule{u, l};
}

}  // namespace

// Rows are indexed by StepMode in enum order, so a new mode needs a row here and a larger
// kStepModeCount. An empty optional marks an entry the mode does not read. EditStepRow
// dereferences only the entries its branch for that mode uses.
const ModeRules& RulesOf(StepMode mode) {
  using L = UnitList;
  // The DischargeCV current is the one rule with both flags set, a magnitude bound that also lets
  // 0 pass. ChargeCV admits 0 through lo = 0 instead.
  static const std::array<ModeRules, kStepModeCount> kRules = {{
      // 0 Нет
      {},
      // 1 Заряд CC
      {Rule(L::kCurrent, kChargeCurrent), Rule(L::kVoltage, kPositiveVoltage),
       Rule(L::kTime, kTimeLimit)},
      // 2 Заряд CP
      {Rule(L::kPower, kChargePower), Rule(L::kVoltage, kPositiveVoltage),
       Rule(L::kTime, kTimeLimit)},
      // 3 Дозаряд CV
      {Rule(L::kVoltage, kPositiveVoltage), Rule(L::kCurrent, {0, kMaxCurrent}),
       Rule(L::kTime, kTimeLimit)},
      // 4 Разряд CC
      {Rule(L::kCurrent, kSignedCurrent), Rule(L::kVoltage, kSignedVoltage),
       Rule(L::kTime, kTimeLimit)},
      // 5 Разряд CP
      {Rule(L::kPower, kSignedPower), Rule(L::kVoltage, kSignedVoltage),
       Rule(L::kTime, kTimeLimit)},
      // 6 Разряд CR
      {Rule(L::kResistance, {kMinResistance, kMaxResistance}), Rule(L::kVoltage, kPositiveVoltage),
       Rule(L::kTime, kTimeLimit)},
      // 7 Доразряд CV
      {Rule(L::kVoltage, kSignedVoltage), Rule(L::kCurrent, {kMinCurrent, kMaxCurrent, true, true}),
       Rule(L::kTime, kTimeLimit)},
      // 8 Релаксация
      {Rule(L::kTime, kTimeLimit), std::nullopt, std::nullopt},
      // 9 Развертка U
      {Rule(L::kVoltageRate, kSweepDurationLimit), Rule(L::kVoltage, kSignedVoltage),
       Rule(L::kVoltage, kSignedVoltage)},
      // 10 Развертка I
      {Rule(L::kCurrentRate, kSweepDurationLimit), Rule(L::kCurrent, {0, kMaxCurrent, true}),
       Rule(L::kCurrent, {0, kMaxCurrent, true})},
      // 11 Развертка P
      {Rule(L::kPowerRate, kSweepDurationLimit), Rule(L::kPower, {0, kMaxSweepPower, true}),
       Rule(L::kPower, {0, kMaxSweepPower, true})},
      // 12 Развертка R
      {Rule(L::kResistanceRate, kSweepDurationLimit),
       Rule(L::kResistance, {kMinSweepResistance, kMaxResistance}),
       Rule(L::kResistance, {kMinSweepResistance, kMaxResistance})},
      // 13 Саморазряд
      {std::nullopt, Rule(L::kVoltage, kSignedVoltage), Rule(L::kTime, kOptionalTimeLimit)},
      // 14 Самописец U
      {Rule(L::kTime, kTimeLimit), std::nullopt, std::nullopt},
  }};
  const auto i = static_cast<std::size_t>(mode);
  // An out-of-range code gets mode 0's empty rules instead of a read past the array.
  return i < kRules.size() ? kRules[i] : kRules[0];
}

}  // namespace rod::program

#pragma once
// The item lists of the step rows (modes, units with their factors, ESR periods and
// durations, current ranges) and the limits of every mode's values.

#include <array>
#include <optional>
#include <string_view>

#include "test_program/step_table.h"

namespace rod::program {

// Mode list items, by StepMode.
const std::array<std::string_view, kStepModeCount>& StepModeItems();
// The mode whose item text this is, or nothing.
std::optional<StepMode> StepModeOfItem(std::string_view text);

// ESR period list ("Не измер." first: no ESR in the step) and ESR duration list.
const std::array<std::string_view, 16>& EsrPeriodItems();
const std::array<std::string_view, 15>& EsrDurationItems();
inline constexpr std::string_view kEsrNotMeasured = "Не измер.";

// Current range list, by CurrentRange.
const std::array<std::string_view, kCurrentRangeCount>& CurrentRangeItems();

enum class UnitList {
  kCurrent,
  kVoltage,
  kPower,
  kResistance,
  kTime,
  kVoltageRate,
  kCurrentRate,
  kPowerRate,
  kResistanceRate,
};

struct Unit {
  std::string_view text;
  double factor;  // to base units
};
inline constexpr int kUnitPositions = 4;

const std::array<Unit, kUnitPositions>& UnitItems(UnitList list);
// The factor of a unit text in the list; 1 for a text not in it (and for the empty text).
double UnitFactor(UnitList list, std::string_view text);

// A closed interval for a value in base units.
struct Limit {
  double lo = 0;
  double hi = 0;
  bool magnitude = false;   // the bounds apply to |x|; the sign stays
  bool zeroPasses = false;  // x = 0 passes as well
};
bool WithinLimit(const Limit& limit, double x);

inline constexpr double kMaxSeconds = 28147496;  // about 325.8 days
// The sweep duration |start - end| / rate, for modes 9 to 12.
inline constexpr Limit kSweepDurationLimit{1, kMaxSeconds};

// What one entry of a row reads: its unit list and limit.
struct EntryRule {
  UnitList units;
  Limit limit;
};

// The entries of a mode: value, parameter 1, parameter 2 (absent when the mode does not
// enter it). In the sweeps the value is the rate, checked through the duration it gives.
// Mode 12 also needs 0.09999 <= Prm2 / Prm1 <= 10.001 (see kResistanceRatio).
struct ModeRules {
  std::optional<EntryRule> value, param1, param2;
};
const ModeRules& RulesOf(StepMode mode);

// An entry in base units: the typed number held as a float, times the unit's factor, held as
// a float again. A text that is no number gives -1e15, which fails every limit.
float EntryInBaseUnits(std::string_view text, UnitList list, std::string_view unitText);
inline constexpr double kNotANumber = -1e15;

inline constexpr double kResistanceRatioLo = 0.09999;
inline constexpr double kResistanceRatioHi = 10.001;

}  // namespace rod::program

#pragma once
// The calibration procedure as data: 56 steps over 18 items, one row per step, in order.

#include <cstdint>
#include <span>

namespace rod::calibration {

inline constexpr std::uint8_t kFirstStep = 130;
inline constexpr std::uint8_t kLastStep = 185;  // its "Откалибровано!" ends the procedure
inline constexpr std::uint8_t kFinalStep = 186;  // "Калибровка выполнена!"

enum class StepKind : std::uint8_t {
  kConnect,  // the technician connects the reference meter (and the supply)
  kMeasure,  // the technician types the reference meter's reading
  kSetter,   // the instrument sets a current and shows what it measures
  kFinal,
};

enum class StepPicture : std::uint8_t { kNone, kVoltmeterPlus, kVoltmeterMinus, kAmmeter };

struct CalibrationStepRow {
  std::uint8_t code;
  int item;  // 1 ... 18; 0 in the final step
  StepKind kind;
  StepPicture picture;
  bool voltage;                // a voltage point (U) rather than a current point (I)
  const char* supplySettings;  // LabelExtPSPrm, or nullptr when the supply is not shown
  const char* meterRange;      // LabelTrueAVRng of a connect step
  const char* setValue;        // LabelClStVl of a setter step
  double readingScale;         // the reading shown: U or I times this
  int readingDecimals;
  const char* readingUnit;  // "В", "А", "мА", "мкА" (Cyrillic А)
  double referenceLow;      // accepted range of the typed reference, in its own unit
  double referenceHigh;
  bool eitherSign;            // the negative range is accepted too, sent as magnitude
  const char* referenceUnit;  // "В", "A", "мA", "мкA" (Latin A)
  double referenceToBase;     // typed unit to volts or amperes
  double countsFactor;        // volts or amperes to the instrument's counts
};

// The 57 rows of steps 130 ... 186.
std::span<const CalibrationStepRow> CalibrationSteps();
// The row of a step code; the first step's for a code outside 130 ... 186.
const CalibrationStepRow& CalibrationStepFor(std::uint8_t code);

}  // namespace rod::calibration

/*
 * Models how far the instrument's readings and set currents are from the truth, and the
 * calibration that corrects them. DefaultErrors turns the percentage table into one line per
 * range. Readings apply the error line and then the correction line; the setter applies the
 * correction first, to the value it is told, and the hardware error after it. Each calibration
 * step number maps to a voltage point or a current point, and OnCalibrationStep records what the
 * instrument had beside what the reference said. OnCalibrationStop fits new corrections from those
 * pairs only when the last step was reached, and clears the points either way.
 */
#include "sim/accuracy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/command_frame.h"
#include "sim/wire.h"

namespace rod::sim {

namespace {

// Steps 138 to 185 are the current steps, six for each of the eight ranges.
constexpr std::uint8_t kLastCalibrationStep = 185;
// The voltage reference is typed in counts of 1/800 V, so 4000 counts is 5 V.
constexpr double kVoltsPerReferenceCount = 1.0 / 800;
constexpr double kLowPoint = 0.03;  // of full scale

// The built-in errors, in percent (gains) and percent of full scale (offsets).
struct ErrorRow {
  double sensorGain, sensorOffset, setterGain, setterOffset;
};
// Rows are indexed by range code, so row 0 belongs to the 2.5 A range.
constexpr std::array<ErrorRow, kRangeCount> kRangeErrors = {{
    {+0.30, +0.10, -0.25, -0.10},
    {-0.20, -0.15, +0.30, +0.20},
    {+0.40, +0.20, -0.20, -0.15},
    {-0.30, -0.10, +0.35, +0.10},
    {+0.20, +0.15, -0.30, -0.20},
    {-0.40, -0.20, +0.20, +0.15},
    {+0.30, +0.10, -0.40, -0.10},
    {-0.25, -0.05, +0.30, +0.20},
}};
constexpr Line kPositiveVoltsError{1.002, 0.003};
constexpr Line kNegativeVoltsError{0.997, -0.002};

// Moves the error toward the identity in proportion to scale: with scale 0.5, gain 1.002 becomes
// 1.001 and offset 0.003 becomes 0.0015, while scale 0 gives gain 1 and offset 0.
Line Scaled(Line error, double scale) {
  return {1 + (error.gain - 1) * scale, error.offset * scale};
}

// The line through two points (raw -> truth); nothing when they do not fix one.
std::optional<Line> Through(double rawA, double truthA, double rawB, double truthB) {
  if (rawA == rawB) return std::nullopt;
  const double gain = (truthB - truthA) / (rawB - rawA);
  // Refuses a zero or negative slope; the comparison is negated so that a NaN slope is refused
  // too.
  if (!(gain > 0)) return std::nullopt;
  return Line{gain, truthA - gain * rawA};
}

// Position of a voltage step in voltPoints_: 131 and 133 feed the positive line, 135 and 137 the
// negative one, in the same order as the supply table.
int VoltsPointIndex(std::uint8_t step) {
  switch (step) {
    case 131:
      return 0;
    case 133:
      return 1;
    case 135:
      return 2;
    case 137:
      return 3;
    default:
      return -1;
  }
}

// `value` with as many decimals as six characters hold, and its unit.
std::string MeterText(double value, const char* unit) {
  const double magnitude = std::fabs(value);
  int wholeDigits = 1;
  // A magnitude from limit - 0.5 up counts as having the next digit, so rounding cannot lengthen
  // the text. Example: 14.955 has two digits, giving 6 - 2 - 1 = 3 decimals, and -4.99 gives 6 - 1
  // - 1 - 1 = 3; the last 1 is the decimal point.
  for (double limit = 10; magnitude >= limit - 0.5 && wholeDigits < 6; limit *= 10)
    ++wholeDigits;
  const int decimals = std::max(0, 6 - wholeDigits - (value < 0 ? 1 : 0) - 1);
  char text[32];
  std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
  return text;
}

}  // namespace

InstrumentErrors DefaultErrors(double scale) {
  InstrumentErrors e;
  e.voltage = {Scaled(kPositiveVoltsError, scale), Scaled(kNegativeVoltsError, scale)};
  for (int r = 0; r < kRangeCount; ++r) {
    const ErrorRow& row = kRangeErrors[static_cast<std::size_t>(r)];
    const double full = FullScaleAmperes(r);
    // A percentage p becomes gain 1 + p/100 and an offset of p/100 of full scale; in range 0 (2.5
    // A) the sensor row gives gain 1.003 and offset 0.0025 A.
    e.sensor[static_cast<std::size_t>(r)] =
        Scaled({1 + row.sensorGain / 100, row.sensorOffset / 100 * full}, scale);
    e.setter[static_cast<std::size_t>(r)] =
        Scaled({1 + row.setterGain / 100, row.setterOffset / 100 * full}, scale);
  }
  return e;
}

std::optional<double> CalibrationSupplyVolts(std::uint8_t step) {
  static constexpr double kSupply[] = {5.0, 0.25, -0.25, -5.0};
  const int k = VoltsPointIndex(step);
  if (k < 0) return std::nullopt;
  return kSupply[k];
}

std::optional<CalibrationCurrentPoint> CalibrationCurrent(std::uint8_t step) {
  if (step < 138 || step > kLastCalibrationStep) return std::nullopt;
  // Example: step 145 is 7 past 138, giving range 1 and part 1, the sensor point at range 1's full
  // scale of 0.5 A.
  const int range = (step - 138) / 6;
  const int part = (step - 138) % 6;  // connect, sensor, setter at full scale, then at 3 %
  if (part == 0 || part == 3) return std::nullopt;
  const double full = FullScaleAmperes(range);
  return CalibrationCurrentPoint{part < 3 ? full : kLowPoint * full, range, part == 2 || part == 5};
}

double InstrumentAccuracy::RawVolts(double trueVolts) const {
  return errors_.voltage[trueVolts < 0 ? 1 : 0](trueVolts);
}

double InstrumentAccuracy::RawAmperes(double trueAmperes, int range) const {
  if (trueAmperes == 0) return 0;
  return errors_.sensor[static_cast<std::size_t>(range)](trueAmperes);
}

double InstrumentAccuracy::Volts(double trueVolts) const {
  const double raw = RawVolts(trueVolts);
  // The correction line is chosen by the sign of the raw reading, because the instrument only has
  // its reading.
  return corrections_.voltage[raw < 0 ? 1 : 0](raw);
}

double InstrumentAccuracy::Amperes(double trueAmperes, int range) const {
  if (trueAmperes == 0) return 0;
  return corrections_.sensor[static_cast<std::size_t>(range)](RawAmperes(trueAmperes, range));
}

double InstrumentAccuracy::Flowing(double amperes, int range) const {
  if (amperes == 0) return 0;
  const auto r = static_cast<std::size_t>(range);
  // The correction acts on the value the instrument is told, and the hardware error then acts on
  // the result.
  return errors_.setter[r](corrections_.setter[r](amperes));
}

Line InstrumentAccuracy::Setter(int range) const {
  const auto r = static_cast<std::size_t>(range);
  const Line& error = errors_.setter[r];
  const Line& correction = corrections_.setter[r];
  // Composes error after correction into one line: error.gain × (correction.gain x +
  // correction.offset) + error.offset.
  return {error.gain * correction.gain, error.gain * correction.offset + error.offset};
}

double InstrumentAccuracy::CalibrationVolts(std::uint8_t step, double objectVolts) const {
  return CalibrationSupplyVolts(step).value_or(objectVolts);
}

double InstrumentAccuracy::CalibrationAmperes(std::uint8_t step) const {
  const std::optional<CalibrationCurrentPoint> p = CalibrationCurrent(step);
  if (!p) return 0;
  // Setter points run the setter corrected, as in a test; sensor points apply only the raw setter
  // error to the nominal current.
  if (p->setter) return Flowing(p->amperes, p->range);
  return errors_.setter[static_cast<std::size_t>(p->range)](p->amperes);
}

std::optional<std::string> InstrumentAccuracy::ReferenceMeterText(std::uint8_t step) const {
  if (const std::optional<double> supply = CalibrationSupplyVolts(step))
    return MeterText(*supply, "V");
  const std::optional<CalibrationCurrentPoint> p = CalibrationCurrent(step);
  if (!p) return std::nullopt;
  const double amperes = CalibrationAmperes(step);
  // Range 0 is shown in amperes, ranges 1 to 5 in milliamperes, and ranges 6 and 7 in
  // microamperes.
  if (p->range == 0) return MeterText(amperes, "A");
  if (p->range <= 5) return MeterText(amperes * 1e3, "mA");
  return MeterText(amperes * 1e6, "µA");
}

void InstrumentAccuracy::OnCalibrationStep(std::uint8_t step, std::uint16_t counts) {
  // The application truncates the reference to whole counts: the middle of the count is the
  // best guess of what was typed.
  const double reference = counts + 0.5;
  if (const int k = VoltsPointIndex(step); k >= 0) {
    const double supply = *CalibrationSupplyVolts(step);
    Point& point = voltPoints_[static_cast<std::size_t>(k)];
    point.taken = counts > 0;  // 0: entering the step, or no valid reference
    point.raw = RawVolts(supply);
    // Example: 4000 counts gives 4000.5 / 800 = 5.000625 V. Raw is the uncorrected reading, so the
    // later fit replaces the old correction rather than adding to it.
    point.truth = (supply < 0 ? -1 : 1) * reference * kVoltsPerReferenceCount;
    return;
  }
  const std::optional<CalibrationCurrentPoint> p = CalibrationCurrent(step);
  if (!p) return;
  const auto r = static_cast<std::size_t>(p->range);
  // Slot 0 holds the full-scale point and slot 1 the 3 % point.
  const std::size_t at = p->amperes < FullScaleAmperes(p->range) ? 1 : 0;
  if (p->setter) {
    // What the setter was given, and what the sensor read of the current that flowed.
    Point& point = setterPoints_[r][at];
    point.raw = corrections_.setter[r](p->amperes);
    point.truth = RawAmperes(CalibrationAmperes(step), p->range);
    // A setter point is taken even when counts is 0, because it needs no typed reference.
    point.taken = true;
    return;
  }
  Point& point = sensorPoints_[r][at];
  point.raw = RawAmperes(CalibrationAmperes(step), p->range);
  // Example: range 1 with counts 3990 gives 3990.5 × 125 µA = 0.4988125 A.
  point.truth = reference * AmperesPerCountInRange(p->range);
  point.taken = counts > 0;
}

bool InstrumentAccuracy::OnCalibrationStop(std::uint8_t step) {
  const bool completed = step == kLastCalibrationStep;
  if (completed) Complete();
  // The points are cleared whether or not the calibration completed, so the next calibration
  // starts with none taken.
  voltPoints_ = {};
  sensorPoints_ = {};
  setterPoints_ = {};
  return completed;
}

void InstrumentAccuracy::Complete() {
  auto fit = [](const Point& a, const Point& b) -> std::optional<Line> {
    if (!a.taken || !b.taken) return std::nullopt;
    return Through(a.raw, a.truth, b.raw, b.truth);
  };
  // Side 0 fits the 5 V and 0.25 V points, and side 1 the -0.25 V and -5 V points. A side that
  // lacks either point, or that has no valid line, keeps its previous correction.
  for (std::size_t side = 0; side < 2; ++side)
    if (auto line = fit(voltPoints_[2 * side], voltPoints_[2 * side + 1]))
      corrections_.voltage[side] = *line;
  for (std::size_t r = 0; r < kRangeCount; ++r) {
    if (auto line = fit(sensorPoints_[r][0], sensorPoints_[r][1])) corrections_.sensor[r] = *line;
    // The setter as the corrected sensor saw it: raw set value -> current; then its inverse.
    std::array<Point, 2> seen = setterPoints_[r];
    for (Point& p : seen)
      p.truth = corrections_.sensor[r](p.truth);
    if (auto line = fit(seen[0], seen[1]))
      corrections_.setter[r] = Line{1 / line->gain, -line->offset / line->gain};
  }
}

}  // namespace rod::sim

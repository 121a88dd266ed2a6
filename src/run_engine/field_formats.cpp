/*
 * Writes and reads the fixed-width number and time fields of the results files. The number
 * formatters choose a count of decimals from magnitude thresholds and pad the text on the left to
 * the field's width. Time fields convert seconds, or a duration in hours, to the chosen unit or to
 * h:mm:ss. ParseTimeField reverses them, reading the H:M:S form at fixed 1-based positions in one
 * of three layouts chosen by where the separators stand.
 */
#include "run_engine/field_formats.h"

#include <cmath>

#include "base/number_text.h"

namespace rod::engine {

namespace {

// Decimals for a magnitude: `first` below the first threshold, one fewer below each next
// threshold, and none from the last one on.
template <std::size_t N>
int DecimalsBelow(double x, const double (&thresholds)[N], int first) {
  // With thresholds {9.999991, 99.99991, …} and first 5, the value 12.3 passes the first, drops to
  // 4 and stops at the second, giving 4 decimals; a value above every threshold ends at first
  // minus the threshold count.
  int decimals = first;
  for (double t : thresholds) {
    if (x < t) return decimals;
    --decimals;
  }
  return decimals;
}

// Five QE thresholds take 5 decimals down to 0; the six C thresholds take 6 down to 0.
constexpr double kQeThresholds[] = {9.999991, 99.99991, 999.9991, 9999.991, 99999.91};
constexpr double kCThresholds[] = {9.9999991, 99.999991, 999.99991,
                                   9999.9991, 99999.991, 999999.91};

// A whole number as text (the value is already truncated); no cast, so no overflow.
std::string WholeText(double whole) {
  return Fixed(whole, 0);
}

std::string PadZeros(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// h:mm:ss with as many decimals of the seconds as the hours leave room for in 12 characters.
std::string HmsForm(double seconds) {
  // For example, 3725.5 s gives h 1, m 2 and r 5.5, so "  1:02:05.50": 3+1+2+1+5 = 12 characters.
  // The other branches also total 12 (4+1+2+1+4 and 6+1+2+1+2).
  const double h = std::trunc(seconds / 3600);
  const double m = std::trunc((seconds - 3600 * h) / 60);
  // The remaining seconds pass through float, so the printed digits are those of the
  // single-precision value.
  const double r = static_cast<float>(seconds - 3600 * h - 60 * m);
  const std::string mm = PadZeros(WholeText(m), 2);
  if (h < 100) return PadLeft(WholeText(h), 3) + ":" + mm + ":" + PadZeros(Fixed(r, 2), 5);
  if (h < 1000) return PadLeft(WholeText(h), 4) + ":" + mm + ":" + PadZeros(Fixed(r, 1), 4);
  return PadLeft(WholeText(h), 6) + ":" + mm + ":" + PadZeros(Fixed(r, 0), 2);
}

// Positions are 1-based and inclusive; a start past the end gives an empty view, and a field
// running past the end is cut short.
std::string_view Chars(std::string_view text, std::size_t first, std::size_t last) {
  if (first > text.size()) return {};
  return text.substr(first - 1, last - first + 1);
}

bool CharIs(std::string_view text, std::size_t position, char c) {
  // A 1-based position past the end never matches.
  return position <= text.size() && text[position - 1] == c;
}

// One H:M:S layout: hours, minutes and seconds at the given 1-based positions.
std::optional<double> HmsValue(std::string_view text, std::size_t h0, std::size_t h1,
                               std::size_t m0, std::size_t m1, std::size_t s0, std::size_t s1) {
  const auto h = ParseNumber(Chars(text, h0, h1));
  const auto m = ParseNumber(Chars(text, m0, m1));
  const auto s = ParseNumber(Chars(text, s0, s1));
  if (!h || !m || !s) return std::nullopt;
  // For "  1:02:05.50" the first layout reads 2..3, 5..6 and 8..12, so if those parse, 1 h 2 min
  // 5.5 s give 3725.5.
  return *s + 60 * *m + 3600 * *h;
}

std::optional<double> ParseHms(std::string_view text) {
  // Starting at 0 makes a text that matches no layout read as 0; a matched layout that fails gives
  // nothing, and the `value &&` tests then skip the later layouts.
  std::optional<double> value = 0.0;
  if (CharIs(text, 4, ':') && CharIs(text, 7, ':') && CharIs(text, 10, '.'))
    value = HmsValue(text, 2, 3, 5, 6, 8, 12);
  if (value && CharIs(text, 5, ':') && CharIs(text, 8, ':') && CharIs(text, 11, '.'))
    value = HmsValue(text, 2, 4, 6, 7, 9, 12);
  if (value && CharIs(text, 7, ':') && CharIs(text, 10, ':'))
    value = HmsValue(text, 2, 6, 8, 9, 11, 12);
  return value;
}

}  // namespace

std::string FormatU(double volts) {
  // From 9.9991 V in magnitude two decimals are used: 12.3456 gives "  12.35", and 3.7 gives "
  // 3.700".
  return PadLeft(Fixed(volts, std::fabs(volts) >= 9.9991 ? 2 : 3), 7);
}

std::string FormatQE(double x) {
  return PadLeft(Fixed(x, DecimalsBelow(std::fabs(x), kQeThresholds, 5)), 9);
}

std::string FormatR(double x) {
  // The thresholds compare x itself, so any negative value keeps 5 decimals.
  return PadLeft(Fixed(x, DecimalsBelow(x, kQeThresholds, 5)), 8);
}

std::string FormatC(double x) {
  return PadLeft(Fixed(x, DecimalsBelow(std::fabs(x), kCThresholds, 6)), 9);
}

std::string FormatEF(double x) {
  return PadLeft(Fixed(x, 1), 6);
}

std::optional<TimeFormat> TimeFormatFromText(std::string_view text) {
  // Finds the inverse of TimeFormatText by trying each of the five formats in order.
  for (TimeFormat f : {TimeFormat::kSeconds, TimeFormat::kMinutes, TimeFormat::kHours,
                       TimeFormat::kDays, TimeFormat::kHms})
    if (text == TimeFormatText(f)) return f;
  return std::nullopt;
}

std::string_view TimeFormatText(TimeFormat format) {
  switch (format) {
    case TimeFormat::kSeconds:
      return "с";
    case TimeFormat::kMinutes:
      return "мин";
    case TimeFormat::kHours:
      return "ч";
    case TimeFormat::kDays:
      return "сут";
    case TimeFormat::kHms:
      return "ЧЧЧ:ММ:СС.0";
  }
  // Reached only for a value outside the five enumerators.
  return {};
}

std::string FormatTimeField(double seconds, TimeFormat format) {
  switch (format) {
    case TimeFormat::kSeconds:
      return PadLeft(Fixed(seconds, 2), kTimeFieldWidth);
    case TimeFormat::kMinutes:
      // 90 s in minutes is 1.5000, padded to 12.
      return PadLeft(Fixed(seconds * (1.0 / 60), 4), kTimeFieldWidth);
    case TimeFormat::kHours:
      return PadLeft(Fixed(seconds * (1.0 / 3600), 5), kTimeFieldWidth);
    case TimeFormat::kDays:
      return PadLeft(Fixed(seconds * (1.0 / 86400), 7), kTimeFieldWidth);
    case TimeFormat::kHms:
      return HmsForm(seconds);
  }
  // A value outside the enumerators gives a blank field of the full width.
  return std::string(kTimeFieldWidth, ' ');
}

std::string FormatCycleDurationField(double hours, TimeFormat format) {
  switch (format) {
    case TimeFormat::kSeconds:
      // The duration arrives in hours, so 0.5 h becomes 1800.00 s and 30.0000 min.
      return PadLeft(Fixed(hours * 3600, 2), kTimeFieldWidth);
    case TimeFormat::kMinutes:
      return PadLeft(Fixed(hours * 60, 4), kTimeFieldWidth);
    case TimeFormat::kHours:
      return PadLeft(Fixed(hours, 5), kTimeFieldWidth);
    case TimeFormat::kDays:
      return PadLeft(Fixed(hours * (1.0 / 24), 7), kTimeFieldWidth);
    case TimeFormat::kHms:
      return HmsForm(hours * 3600);
  }
  return std::string(kTimeFieldWidth, ' ');
}

std::optional<double> ParseTimeField(std::string_view text, TimeFormat format) {
  // H:M:S goes to the layout parser; a text matching no layout gives 0, not nothing.
  if (format == TimeFormat::kHms) return ParseHms(text);
  const auto number = ParseNumber(text);
  if (!number) return std::nullopt;
  switch (format) {
    case TimeFormat::kSeconds:
      return *number;
    case TimeFormat::kMinutes:
      // Each unit is scaled back to seconds: 1.5 min gives 90.
      return *number * 60;
    case TimeFormat::kHours:
      return *number * 3600;
    case TimeFormat::kDays:
      return *number * 86400;
    case TimeFormat::kHms:
      break;
  }
  return std::nullopt;
}

}  // namespace rod::engine

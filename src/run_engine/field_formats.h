#pragma once
// The number and time fields of the results files. Files labs keep for years are read back by
// column, so every width, precision threshold and rounding here is a contract.

#include <optional>
#include <string>
#include <string_view>

namespace rod::engine {

// F-U, 7 wide: voltage with 3 decimals, 2 from 9.9991 V in magnitude.
std::string FormatU(double volts);
// F-QE, 9 wide: charge, energy and current; the fewer decimals the larger |x|.
std::string FormatQE(double x);
// F-R, 8 wide: resistances; the thresholds compare x itself (resistances are not negative).
std::string FormatR(double x);
// F-C, 9 wide: capacitance, one decimal more than F-QE at each step.
std::string FormatC(double x);
// F-EF, 6 wide: efficiency in percent with 1 decimal.
std::string FormatEF(double x);

// The selections of ComboB_TmFrmt, in item order.
enum class TimeFormat { kSeconds, kMinutes, kHours, kDays, kHms };

// The selection's text ("с", "мин", "ч", "сут", "ЧЧЧ:ММ:СС.0"); nothing for any other text.
std::optional<TimeFormat> TimeFormatFromText(std::string_view text);
std::string_view TimeFormatText(TimeFormat format);

inline constexpr std::size_t kTimeFieldWidth = 12;

// The time since a step's start, as the RAW rows show it (12 wide).
std::string FormatTimeField(double seconds, TimeFormat format);
// A cycle's duration given in hours, as the cycle rows show it (12 wide). The arithmetic
// differs from FormatTimeField on purpose: T is kept in hours.
std::string FormatCycleDurationField(double hours, TimeFormat format);

// Seconds from a time field (1-based positions as written by the two functions above).
// Nothing when the text is not a number. In the H:M:S format a text that matches none of
// the three H:M:S layouts reads as 0, as the files have always been read.
std::optional<double> ParseTimeField(std::string_view text, TimeFormat format);

}  // namespace rod::engine

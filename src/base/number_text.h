#pragma once
// Every number the application writes or reads goes through here, so the decimal separator
// is "." whatever the user's locale, and rounding is the same in labels, files and frames.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rod {

// x in fixed-point notation with exactly `decimals` decimals, rounded to the nearest value
// with exact halves away from zero; a minus sign when x is negative.
std::string Fixed(double x, int decimals);

// Decimal integer text.
std::string IntText(std::int64_t value);

// Parses a decimal number as the operator or a file writes it: optional blanks around,
// optional sign, digits with an optional "." fraction, optional exponent. Anything else
// (a comma, letters, an empty text) gives nothing.
std::optional<double> ParseNumber(std::string_view text);

// Parses a decimal integer with optional blanks around and an optional sign.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// Text padded on the left with blanks to `width`; a longer text is kept whole.
std::string PadLeft(std::string_view text, std::size_t width);

}  // namespace rod

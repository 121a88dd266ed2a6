/*
 * Moves the decimal point of result text left by a power of ten, working on the digits so no
 * rounding enters. Other text falls back to a double. AppendTrimmedFixed formats doubles without
 * trailing zeros, both for that fallback and for seconds.
 */
#include "data_export/decimal_text.h"

#include <cmath>

#include "base/number_text.h"

namespace rod::data_export {

namespace {

// True for an optional minus, digits and at most one point, with at least one digit: "12." and
// ".5" pass; "1e3", "." and "" fail.
bool IsPlainDecimal(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

void AppendTrimmedFixed(std::string& out, double x, int decimals) {
  std::string t = Fixed(x, decimals);
  // Zeros are trimmed only after a point, so "100" keeps its zeros; "12.500000" becomes "12.5" and
  // "3.000000" becomes "3".
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0')
      t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  // A small negative value can round to "-0", which is written without its sign.
  if (t == "-0") t = "0";
  out += t;
}

}  // namespace

void AppendShifted(std::string& out, std::string_view text, int places) {
  if (!IsPlainDecimal(text)) {
    // Text that ParseNumber cannot read appends nothing, leaving the field empty.
    if (const auto v = ParseNumber(text)) AppendTrimmedFixed(out, *v / std::pow(10.0, places), 12);
    return;
  }
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (negative) out += '-';
  const std::size_t w = whole.size();
  const std::size_t p = static_cast<std::size_t>(places);
  // With more whole digits than places the point goes among them ("1234", 3 -> "1.234"); otherwise
  // zeros pad after "0." ("12", 3 -> "0.012"; "454", 3 -> "0.454"), and any original fraction
  // follows unchanged.
  if (w > p) {
    out += whole.substr(0, w - p);
    out += '.';
    out += whole.substr(w - p);
  } else {
    out += "0.";
    out.append(p - w, '0');
    out += whole;
  }
  out += fraction;
}

void AppendSeconds(std::string& out, double seconds) {
  AppendTrimmedFixed(out, seconds, 6);
}

}  // namespace rod::data_export

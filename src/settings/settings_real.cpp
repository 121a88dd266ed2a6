#include "settings/settings_real.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace rod::settings {

namespace {

constexpr int kSignificant = 18;
constexpr int kDecimals = 18;

// Adds one to the last digit of a run of decimal digits; true when it carried out of the
// first digit (all were 9s).
bool RoundUp(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

}  // namespace

std::string SettingsRealText(double value) {
  std::array<char, 64> buf{};
  // Every stored value is a finite sum; anything else is written as 0 so the file stays readable.
  if (value == 0 || !std::isfinite(value)) return "0." + std::string(kDecimals, '0');
  // d.ddddddddddddddddde±x: the 18 significant digits, correctly rounded.
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                               std::chars_format::scientific, kSignificant - 1);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
  const auto e = sci.find('e');
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string digits = std::string(sci.substr(0, 1)) + std::string(sci.substr(2, e - 2));
  if (exponent >= kSignificant) {
    // More integer digits than significant ones: only the exponent form can say it.
    return (value < 0 ? "-" : "") + std::string(sci);
  }

  std::string integer;
  std::string fraction;
  if (exponent >= 0) {
    integer = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
    fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
  } else {
    integer = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  if (fraction.size() > kDecimals) {
    const bool up = fraction[kDecimals] >= '5';
    fraction.resize(kDecimals);
    if (up && RoundUp(fraction) && RoundUp(integer)) integer.insert(0, "1");
  }
  fraction.resize(kDecimals, '0');
  const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + integer + "." + fraction;
}

}  // namespace rod::settings

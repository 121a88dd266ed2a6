#include "base/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace rod {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string ToFixed(double x, int decimals) {
  std::array<char, 512> buf;  // to_chars writes what it returns; no need to clear it first
  auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc{}) return "?";
  return std::string(buf.data(), r.ptr);
}

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

// Most values are nowhere near a tie: x x 10^decimals, computed in double, is then far from a
// half. The product's error is below 1e-4 while it stays under 1e12 (10^decimals is exact up
// to 10^22, so there is one rounding), so when its fraction is more than 1e-3 from 0.5 the
// nearest whole number to it is the nearest to the exact product: those are the digits, with
// no text conversion at all. Nothing otherwise (a tie, or too large, or too many decimals).
bool QuickFixed(double x, int decimals, std::string& out) {
  if (decimals >= static_cast<int>(std::size(kPowers))) return false;
  const double scaled = std::fabs(x) * kPowers[decimals];
  if (!(scaled < 1e12)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact below 2^52
  if (std::fabs(fraction - 0.5) <= 1e-3) return false;
  auto n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  // Digits from the last: the decimals, the point, then at least one whole digit.
  std::array<char, 32> buf;
  char* p = buf.data() + buf.size();
  for (int k = 0; k < decimals; ++k, n /= 10)
    *--p = static_cast<char>('0' + n % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (x < 0) *--p = '-';  // also when it rounds to 0, as the long form writes it
  out.assign(p, buf.data() + buf.size());
  return true;
}

// True when x lies exactly half-way between two neighbours at `decimals` decimals. A double
// that is such a tie has a terminating expansion with a 5 right after the last kept digit,
// and any non-tie double differs from a tie far above the 24 extra digits looked at here.
// Asked only where QuickFixed could not decide: the expansion costs far more.
bool IsExactHalf(double x, int decimals) {
  const std::string wide = ToFixed(x, decimals + 25);
  const auto point = wide.find('.');
  if (point == std::string::npos) return false;
  const std::size_t first_dropped = point + 1 + static_cast<std::size_t>(decimals);
  if (first_dropped >= wide.size() || wide[first_dropped] != '5') return false;
  return wide.find_first_not_of('0', first_dropped + 1) == std::string::npos;
}

// Adds one unit in the last place to the magnitude of a fixed-point text ("-2.67" -> "-2.68",
// "9.99" -> "10.00").
std::string IncrementMagnitude(std::string text) {
  // Walk back over the digits: 9s become 0s until one digit can be raised.
  auto it = text.end();
  while (it != text.begin()) {
    --it;
    if (*it == '.') continue;
    if (*it == '-') {
      ++it;
      break;
    }
    if (*it != '9') {
      ++*it;
      return text;
    }
    *it = '0';
  }
  text.insert(it, '1');  // every digit was a 9: one more place in front
  return text;
}

}  // namespace

std::string Fixed(double x, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0.0) x = 0.0;  // no sign on a negative zero
  if (std::string quick; QuickFixed(x, decimals, quick)) return quick;
  if (!IsExactHalf(x, decimals)) return ToFixed(x, decimals);
  // An exact tie: keep the digits up to the last decimal and step the magnitude outward.
  std::string wide = ToFixed(x, decimals + 25);
  const auto point = wide.find('.');
  wide.resize(decimals == 0 ? point : point + 1 + static_cast<std::size_t>(decimals));
  return IncrementMagnitude(wide);
}

std::string IntText(std::int64_t value) {
  return std::to_string(value);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  if (body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '+' || (body.front() == '-' && body != text))
    return std::nullopt;
  // from_chars accepts "inf" and "nan" and hex forms under some formats; only plain decimal
  // digits, a point and an exponent are numbers here.
  for (char c : body) {
    const bool ok =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;
  }
  double value = 0;
  auto r =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (r.ec != std::errc{} || r.ptr != body.data() + body.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

}  // namespace rod

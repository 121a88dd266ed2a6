#include "base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace rod {
namespace {

struct FixedCase {
  double x;
  int decimals;
  const char* text;
};

TEST(Fixed, RoundsToNearestWithExactHalvesAwayFromZero) {
  const FixedCase cases[] = {
      {0.125, 2, "0.13"},    // exact binary half
      {-0.125, 2, "-0.13"},  // away from zero on the negative side too
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {99.5, 0, "100"},
      {9.99951, 3, "10.000"},  // the carry runs through every digit
      {0.0005, 3, "0.001"},
      {2.675, 2, "2.67"},  // the double lies below the half
      {1.005, 2, "1.00"},  // likewise
      {0.0123, 5, "0.01230"},
      {-3.486111, 5, "-3.48611"},
      {-100.0, 3, "-100.000"},
      {125.5, 2, "125.50"},
      {0.0, 3, "0.000"},
      {-0.0, 3, "0.000"},
      {1234567.891, 1, "1234567.9"},  // no thousands separator
      {2.457, 3, "2.457"},
      {-8.7, 5, "-8.70000"},
      {1e-7, 3, "0.000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fixed(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
}

// The rounding by a long expansion, as the files have always been written: the digits up to
// the last kept decimal, raised by one when what follows is a half or more.
std::string ReferenceFixed(double x, int decimals) {
  char wide[600];
  const auto r = std::to_chars(wide, wide + sizeof wide, std::fabs(x), std::chars_format::fixed,
                               decimals + 40);
  std::string digits(wide, r.ptr);
  const std::size_t cut = digits.find('.') + (decimals > 0 ? 1 + decimals : 0);
  const bool up = digits[digits.find('.') + 1 + decimals] >= '5';
  digits.resize(cut);
  if (up) {
    std::size_t k = digits.size();
    while (k-- > 0) {
      if (digits[k] == '.') continue;
      if (digits[k] != '9') {
        ++digits[k];
        break;
      }
      digits[k] = '0';
      if (k == 0) digits.insert(digits.begin(), '1');
    }
  }
  return (x < 0 ? "-" : "") + digits;  // a negative value keeps its sign, even at zero
}

TEST(Fixed, AgreesWithTheLongExpansionNearAndFarFromTies) {
  // Ties and their neighbours one ulp away at every decimal count the files use, and values
  // spread over the magnitudes of RAW and result fields.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const double step = std::pow(10.0, -decimals);
    for (double k : {0.0, 1.0, 2.0, 7.0, 12.0, 99.0, 123.0, 4095.0, 65535.0, 999999.0}) {
      const double tie = (k + 0.5) * step;
      for (double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300), -tie}) {
        EXPECT_EQ(Fixed(x, decimals), ReferenceFixed(x, decimals)) << x << " " << decimals;
      }
    }
  }
  for (double x = -5000.0; x < 5000.0; x += 0.012345678) {
    for (int decimals : {1, 3, 4, 6}) {
      ASSERT_EQ(Fixed(x, decimals), ReferenceFixed(x, decimals)) << x << " " << decimals;
    }
  }
  // Magnitudes from far below the last decimal to beyond 10^12 scaled, where the digits stop
  // being taken from the scaled product, at every decimal count up to 12.
  for (double x = 3.7e-13; x < 1e14; x *= 1.0137) {
    for (int decimals = 0; decimals <= 12; ++decimals) {
      ASSERT_EQ(Fixed(x, decimals), ReferenceFixed(x, decimals)) << x << " " << decimals;
      ASSERT_EQ(Fixed(-x, decimals), ReferenceFixed(-x, decimals)) << -x << " " << decimals;
    }
  }
}

TEST(Fixed, IgnoresTheProcessLocale) {
  // A locale with a decimal comma must not leak into the text (skipped where not installed).
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "no comma locale on this machine";
  EXPECT_EQ(Fixed(1.5, 2), "1.50");
  EXPECT_EQ(ParseNumber("1.5"), 1.5);
  std::setlocale(LC_ALL, "C");
}

TEST(ParseNumber, AcceptsPlainDecimalsOnly) {
  EXPECT_EQ(ParseNumber("  -12.5 "), -12.5);
  EXPECT_EQ(ParseNumber("+3"), 3.0);
  EXPECT_EQ(ParseNumber("1e-3"), 0.001);
  EXPECT_EQ(ParseNumber(".5"), 0.5);
  for (const char* bad :
       {"", "  ", "1,5", "abc", "1.2.3", "--1", "+-1", "inf", "nan", "0x10", "1 2", "-"})
    EXPECT_FALSE(ParseNumber(bad).has_value()) << '"' << bad << '"';
}

TEST(ParseInteger, AcceptsSignedDecimalIntegers) {
  EXPECT_EQ(ParseInteger(" 42 "), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("+16777215"), 16777215);
  for (const char* bad : {"", "4.0", "1e3", "12a", "99999999999999999999"})
    EXPECT_FALSE(ParseInteger(bad).has_value()) << '"' << bad << '"';
}

TEST(PadLeft, PadsToWidthAndKeepsLongerTextWhole) {
  EXPECT_EQ(PadLeft("2.457", 7), "  2.457");
  EXPECT_EQ(PadLeft("-100.000", 7), "-100.000");
}

}  // namespace
}  // namespace rod

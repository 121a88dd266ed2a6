#include "base/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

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

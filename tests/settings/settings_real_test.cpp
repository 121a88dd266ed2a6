#include "settings/settings_real.h"

#include <gtest/gtest.h>

#include <random>

#include "base/number_text.h"

namespace rod::settings {
namespace {

// Expected texts worked out from each double's exact binary value (18 significant digits,
// then 18 decimals).
TEST(SettingsReal, EighteenDecimalsFromEighteenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.000000000000000000"},
      {-0.0, "0.000000000000000000"},
      {1.5, "1.500000000000000000"},
      // 0.1000000000000000055511...: the 18th significant digit is the 18th decimal.
      {0.1, "0.100000000000000006"},
      // 1234.5678000000000338...: 14 decimals of significance, then zeros.
      {1234.5678, "1234.567800000000030000"},
      // -2.49999999999999989e-7 at 18 significant digits, rounded again at the 18th decimal.
      {-2.5e-7, "-0.000000250000000000"},
      {1e15, "1000000000000000.000000000000000000"},
      // 0.66666666666666662966: 18 significant digits are ...630.
      {2.0 / 3.0, "0.666666666666666630"},
      // Below half a unit of the 18th decimal: nothing is left, and no minus sign.
      {-1e-19, "0.000000000000000000"},
      // 0.0999999999999999916733: 9.99999999999999917e-2, then 0.099999999999999991|7.
      {0.09999999999999999167, "0.099999999999999992"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsRealText(c.value), c.text) << c.value;
}

TEST(SettingsReal, EveryValueFromOneUpComesBackExactly) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(0, 16);
  for (int k = 0; k < 2000; ++k) {
    double v = mantissa(random);
    for (int e = exponent(random); e > 0; --e)
      v *= 10;
    if (k % 2) v = -v;
    const auto back = ParseNumber(SettingsRealText(v));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v) << SettingsRealText(v);
  }
}

}  // namespace
}  // namespace rod::settings

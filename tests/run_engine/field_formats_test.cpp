/*
 * Tests fix the exact text of the fixed-width result fields and how time fields read back. Number
 * fields keep their width by dropping decimals as the magnitude grows. Time is written in five
 * formats, always twelve columns wide, and cycle durations are given in hours. Text produced by
 * FormatTimeField must parse back within half a unit of its last printed digit. The selection
 * texts must map to a TimeFormat.
 */
#include "run_engine/field_formats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rod::engine {
namespace {

// One expected rendering: the input value and the exact text, leading spaces included, so both the
// width and the padding are checked.
struct FieldCase {
  double x;
  const char* text;
};

// Each group puts cases on both sides of the point where rounding carries into a new digit.
// 9.99909 rounds to 9.999 and keeps 3 decimals. 9.9991 would round to 10.000, so it is printed as
// 10.00 and the field stays 7 wide.
TEST(NumberFields, UseTheDecimalsOfTheirMagnitudeAndWidth) {
  // F-U: 3 decimals, 2 from 9.9991 in magnitude; 7 wide.
  for (const FieldCase& c : std::initializer_list<FieldCase>{{2.4567, "  2.457"},
                                                             {-4.5, " -4.500"},
                                                             {9.99909, "  9.999"},
                                                             {9.9991, "  10.00"},
                                                             {-10.5, " -10.50"},
                                                             {123.456, " 123.46"}})
    EXPECT_EQ(FormatU(c.x), c.text) << c.x;

  // F-QE: 5 decimals below 9.999991 in magnitude, one fewer per decade; 9 wide.
  for (const FieldCase& c : std::initializer_list<FieldCase>{{-3.48611, " -3.48611"},
                                                             {9.99999, "  9.99999"},
                                                             {9.999991, "  10.0000"},
                                                             {-100.0, " -100.000"},
                                                             {99.99991, "  100.000"},
                                                             {1234.5678, "  1234.57"},
                                                             {-12345.678, " -12345.7"},
                                                             {99999.91, "   100000"},
                                                             {-9999999, " -9999999"}})
    EXPECT_EQ(FormatQE(c.x), c.text) << c.x;

  // F-R compares x itself: a negative value keeps 5 decimals and outgrows its 8 columns.
  for (const FieldCase& c : std::initializer_list<FieldCase>{{0.0123, " 0.01230"},
                                                             {0.0, " 0.00000"},
                                                             {12.3456, " 12.3456"},
                                                             {9999999, " 9999999"},
                                                             {-500, "-500.00000"}})
    EXPECT_EQ(FormatR(c.x), c.text) << c.x;

  // F-C: 6 decimals below 9.9999991, one fewer per decade; 9 wide.
  for (const FieldCase& c : std::initializer_list<FieldCase>{{5.0, " 5.000000"},
                                                             {-2.5, "-2.500000"},
                                                             {9.9999991, " 10.00000"},
                                                             {123456.7, " 123456.7"},
                                                             {99999999, " 99999999"}})
    EXPECT_EQ(FormatC(c.x), c.text) << c.x;

  // F-EF: 1 decimal, halves away from zero; 6 wide.
  for (const FieldCase& c : std::initializer_list<FieldCase>{
           {999.9, " 999.9"}, {-99.9, " -99.9"}, {95.25, "  95.3"}, {0.0, "   0.0"}})
    EXPECT_EQ(FormatEF(c.x), c.text) << c.x;
}

TEST(NumberFields, ASmallNegativeValueKeepsItsSign) {
  // The sign still tells a tiny discharge from a tiny charge.
  EXPECT_EQ(FormatQE(-0.000001), " -0.00000");
  // -0.0001 rounds to zero at three decimals, yet the minus is still printed.
  EXPECT_EQ(FormatU(-0.0001), " -0.000");
}

// One time-field case: the input value, the format to render it in, and the exact twelve-column
// text.
struct TimeCase {
  double value;
  TimeFormat format;
  const char* text;
};

// In H:M:S the seconds keep 2 decimals up to 99 hours, 1 decimal at 101 hours and none at 1234
// hours, which keeps the field at twelve columns.
TEST(TimeField, WritesEachFormatTwelveWide) {
  const TimeCase cases[] = {
      {125.5, TimeFormat::kSeconds, "      125.50"},
      {125.5, TimeFormat::kMinutes, "      2.0917"},  // 2.091666..
      {7322.25, TimeFormat::kHours, "     2.03396"},  // 2.0339583..
      {129600, TimeFormat::kDays, "   1.5000000"},    // 1.5 d
      {7322.25, TimeFormat::kHms, "  2:02:02.25"},    // 2 h 2 min 2.25 s
      {18187.25, TimeFormat::kHms, "  5:03:07.25"},   // 5*3600 + 3*60 + 7.25
      {365000, TimeFormat::kHms, " 101:23:20.0"},     // 101 h, 1400 s = 23 min 20 s
      {442987.2, TimeFormat::kHms, " 123:03:07.2"},   // 123*3600 + 187.2
      {4442587, TimeFormat::kHms, "  1234:03:07"},    // 1234*3600 + 187
      {0, TimeFormat::kHms, "  0:00:00.00"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(FormatTimeField(c.value, c.format), c.text) << c.value;
    // This checks the table itself: a mistyped expected literal fails here, instead of quietly
    // redefining the field width.
    EXPECT_EQ(std::string(c.text).size(), kTimeFieldWidth);
  }
}

TEST(TimeField, RoundsTheHmsSecondsInSinglePrecision) {
  // 7.005 s as a double lies below the half (7.00499..), as a single float above (7.00500011).
  EXPECT_EQ(FormatTimeField(7.005, TimeFormat::kSeconds), "        7.00");
  // So the same 7.005 s is printed as 7.00 in seconds but 07.01 in H:M:S.
  EXPECT_EQ(FormatTimeField(7.005, TimeFormat::kHms), "  0:00:07.01");
}

// The input here is in hours, not seconds. For example, 2.0 h gives 7200.00 in seconds, and 36 h
// gives 1.5000000 in days.
TEST(TimeField, CycleDurationStartsFromHours) {
  const TimeCase cases[] = {
      {2.0, TimeFormat::kSeconds, "     7200.00"},
      {0.5, TimeFormat::kMinutes, "     30.0000"},
      {1.234567, TimeFormat::kHours, "     1.23457"},
      {36.0, TimeFormat::kDays, "   1.5000000"},
      {2.0339583333333333, TimeFormat::kHms, "  2:02:02.25"},  // 7322.25 s
  };
  for (const TimeCase& c : cases)
    EXPECT_EQ(FormatCycleDurationField(c.value, c.format), c.text) << c.value;
}

// An empty `seconds` means ParseTimeField is expected to fail and return nothing.
struct ParseCase {
  const char* text;
  TimeFormat format;
  std::optional<double> seconds;
};

TEST(TimeField, ParsesEachFormatBackToSeconds) {
  // Rules shown by the cases: a blank or non-numeric field in seconds fails. In H:M:S, text with
  // no colon layout, including the header and the empty step separator, gives 0. A colon layout
  // with a non-number in it fails.
  const ParseCase cases[] = {
      {"  2:02:02.25", TimeFormat::kHms, 7322.25},
      {"        0.50", TimeFormat::kSeconds, 0.5},
      {" 123:45:06.7", TimeFormat::kHms, 445506.7},  // 123*3600 + 45*60 + 6.7
      {"  1234:03:07", TimeFormat::kHms, 4442587},
      {"      2.0917", TimeFormat::kMinutes, 125.502},  // 2.0917 * 60
      {"     2.03396", TimeFormat::kHours, 7322.256},   // 2.03396 * 3600
      {"   1.5000000", TimeFormat::kDays, 129600},
      {"            ", TimeFormat::kSeconds, std::nullopt},
      {"      Time,s", TimeFormat::kSeconds, std::nullopt},
      {"      2.0917", TimeFormat::kHms, 0.0},           // no H:M:S layout: 0, not a failure
      {"        Time", TimeFormat::kHms, 0.0},           // the column header
      {"", TimeFormat::kHms, 0.0},                       // the step separator
      {"  x:02:02.25", TimeFormat::kHms, std::nullopt},  // the layout, but no number
  };
  for (const ParseCase& c : cases) {
    const auto seconds = ParseTimeField(c.text, c.format);
    // Presence is compared first, so the value comparison only runs when both sides hold a number.
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.text;
    if (seconds) {
      EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.text;
    }
  }
}

TEST(TimeField, ReadsBackWhatItWroteWithinThePrintedPrecision) {
  struct Precision {
    TimeFormat format;
    double seconds;  // half a unit of the last printed digit
  };
  // Half a unit of the last printed digit, in seconds. Minutes print 4 decimals, so 0.00005 min is
  // 0.003 s. Hours print 5 decimals and days print 7.
  const Precision formats[] = {{TimeFormat::kSeconds, 0.005},
                               {TimeFormat::kMinutes, 0.00005 * 60},
                               {TimeFormat::kHours, 0.000005 * 3600},
                               {TimeFormat::kDays, 0.00000005 * 86400}};
  // The values run from 0 up to 28147497 s, which is over 7800 hours, so the larger values also
  // exercise the widest numbers each format prints.
  const double values[] = {0, 0.5, 59.99, 3599.5, 7322.25, 365000, 4442587, 28147497.0};
  for (const Precision& p : formats) {
    for (double s : values) {
      EXPECT_NEAR(*ParseTimeField(FormatTimeField(s, p.format), p.format), s, p.seconds + 1e-9)
          << s;
    }
  }
  // H:M:S keeps 2, 1 or 0 decimals of the seconds as the hours grow.
  for (double s : values) {
    // For example, 7322.25 s is below 360000 s (100 h) and allows 0.005. 365000 s is 101 h and
    // allows 0.05. 4442587 s is past 3600000 s and allows 0.5.
    const double half = s < 360000 ? 0.005 : s < 3600000 ? 0.05 : 0.5;
    EXPECT_NEAR(*ParseTimeField(FormatTimeField(s, TimeFormat::kHms), TimeFormat::kHms), s,
                half + 1e-6)
        << s;
  }
}

// Only these exact selection texts are recognised; an empty text or the Latin "s" gives no format.
TEST(TimeField, KnowsTheSelectionTexts) {
  EXPECT_EQ(TimeFormatFromText("с"), TimeFormat::kSeconds);
  EXPECT_EQ(TimeFormatFromText("мин"), TimeFormat::kMinutes);
  EXPECT_EQ(TimeFormatFromText("ч"), TimeFormat::kHours);
  EXPECT_EQ(TimeFormatFromText("сут"), TimeFormat::kDays);
  EXPECT_EQ(TimeFormatFromText("ЧЧЧ:ММ:СС.0"), TimeFormat::kHms);
  EXPECT_EQ(TimeFormatFromText(""), std::nullopt);
  EXPECT_EQ(TimeFormatFromText("s"), std::nullopt);
}

}  // namespace
}  // namespace rod::engine

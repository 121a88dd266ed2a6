// One cycle of RAW text as chart points: extent, header search, time titles, thinning.

#include "review/raw_cycle_plot.h"

#include <gtest/gtest.h>

#include "review/raw_rows.h"
#include "review_fixture.h"

namespace rod::review::test {
namespace {

TEST(DecimationStep, SmallestStepThatLeavesAtMost4930Rows) {
  struct Case {
    std::size_t rows, step;
  };
  // n / j <= 4930 with whole-number division: 4931 / 1 is too many, 4931 / 2 = 2465;
  // 24654 / 5 = 4930 fits, 24655 / 5 = 4931 does not.
  for (const Case c : {Case{1, 1}, Case{4930, 1}, Case{4931, 2}, Case{9861, 2}, Case{9862, 3},
                       Case{20000, 5}, Case{24654, 5}, Case{24655, 6}, Case{1000000, 203}})
    EXPECT_EQ(DecimationStep(c.rows), c.step) << c.rows;
}

// Two steps of 10000 rows, one a second from 0 s: used rows u = 0..19999.
std::vector<std::string> TwentyThousandRows() {
  std::vector<std::string> lines = Header();
  for (int s = 0; s < 2; ++s) {
    lines.push_back("");
    for (int k = 0; k < 10000; ++k)
      lines.push_back(Row(4, k, 3.0 + s, s ? -100 : 100));
  }
  return lines;
}

TEST(PlotRawCycle, TwentyThousandRowsKeepEveryFifthAndEachStepsFirstAndLast) {
  const auto plot = PlotRawCycle(TwentyThousandRows(), 4);
  ASSERT_TRUE(plot);
  // j = 5: rows u % 5 == 0 (4000 of them, the steps' first rows 0 and 10000 among them),
  // plus the steps' last rows 9999 and 19999.
  ASSERT_EQ(plot->points.size(), 4002u);
  // The second step's time restarts at 0 in the file; on the chart it runs on from 9999 s.
  auto timeOf = [](int u) { return static_cast<float>(u < 10000 ? u : 9999 + (u - 10000)); };
  std::vector<int> expected;
  for (int u = 0; u < 20000; ++u)
    if (u % 5 == 0 || u == 9999 || u == 19999) expected.push_back(u);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    ASSERT_EQ(plot->points[k].time, timeOf(expected[k])) << k;
    ASSERT_EQ(plot->points[k].cycle, 4u);
  }
  EXPECT_FLOAT_EQ(plot->points[1999].u, 3.0f);   // u = 9995
  EXPECT_FLOAT_EQ(plot->points[2001].u, 4.0f);   // u = 10000
  EXPECT_FLOAT_EQ(plot->points[2001].i, -0.1f);  // -100 mA
  EXPECT_DOUBLE_EQ(plot->accumulatedTime, 19998);
}

TEST(PlotRawCycle, NeverMoreThan4998Points) {
  // 3000 steps of two rows: every row is a step's first or last, 6000 in all.
  std::vector<std::string> lines = Header();
  for (int s = 0; s < 3000; ++s) {
    lines.push_back("");
    lines.push_back(Row(9, 1, 3.6, 10));
    lines.push_back(Row(9, 2, 3.7, 10));
  }
  const auto plot = PlotRawCycle(lines, 9);
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->points.size(), 4998u);
  // The time runs on through all steps even after the buffer is full.
  EXPECT_DOUBLE_EQ(plot->accumulatedTime, 6000);  // each step adds its 2 s
}

TEST(PlotRawCycle, HmsTitleReadsHoursMinutesAndSeconds) {
  std::vector<std::string> lines =
      Header("Cell-A", "   Cycle   Step        Time    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh");
  lines.push_back("");
  lines.push_back("       1  DCHCC 123:45:06.7  3.700 -100.000 0.01230 -3.48611 -8.70000");
  lines.push_back("       1  DCHCC 123:45:16.7  3.650 -100.000 0.01230 -3.50000 -8.80000");
  const auto plot = PlotRawCycle(lines, 1);
  ASSERT_TRUE(plot);
  ASSERT_EQ(plot->points.size(), 2u);
  // 123 * 3600 + 45 * 60 + 6.7 s.
  EXPECT_FLOAT_EQ(plot->points[0].time, 445506.7f);
  EXPECT_FLOAT_EQ(plot->points[1].time, 445516.7f);
  EXPECT_FLOAT_EQ(plot->points[0].i, -0.1f);
  EXPECT_DOUBLE_EQ(plot->points[0].esr, 0.0123);
}

TEST(PlotRawCycle, TimeTitlesReadInTheirOwnUnits) {
  struct Case {
    const char* title;
    const char* field;
    float seconds;
  };
  for (const Case c :
       {Case{"      Time,s", "      125.50", 125.5f}, Case{"      Time,m", "      2.0000", 120.0f},
        Case{"      Time,h", "     0.50000", 1800.0f},
        Case{"      Time,d", "   0.5000000", 43200.0f},
        Case{"     Время,s", "      125.50", 0.0f}}) {
    std::vector<std::string> lines =
        Header("X", std::string("   Cycle   Step") + c.title + "    U,V     I,mA ESR,Ohm");
    lines.push_back("");
    lines.push_back(std::string("       2   CHCC") + c.field + "  3.700  100.000 0.00000");
    const auto plot = PlotRawCycle(lines, 2);
    ASSERT_TRUE(plot) << c.title;
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_FLOAT_EQ(plot->points[0].time, c.seconds) << c.title;
  }
}

TEST(PlotRawCycle, ColumnHeaderOnlyAmongTheFirst55Lines) {
  // A long program description pushes the column header down.
  auto withHeaderAt = [](std::size_t line) {
    std::vector<std::string> lines = Header();
    const std::string columns = lines.back();
    lines.pop_back();
    while (lines.size() < line)
      lines.push_back("Заряд CC 0.5А до 4.1В или 1ч");
    lines.push_back(columns);
    lines.push_back("");
    lines.push_back(Row(1, 1, 3.6, 10));
    return lines;
  };
  EXPECT_TRUE(PlotRawCycle(withHeaderAt(54), 1));
  EXPECT_FALSE(PlotRawCycle(withHeaderAt(55), 1));
  EXPECT_FALSE(PlotRawCycle(withHeaderAt(60), 1));
}

TEST(PlotRawCycle, NoPlotWithoutTheCycleOrATimeTitle) {
  EXPECT_FALSE(PlotRawCycle(CycleFileLines(3), 4));
  std::vector<std::string> shortHeader = CycleFileLines(3);
  shortHeader[6] = "   Cycle   Step";
  EXPECT_FALSE(PlotRawCycle(shortHeader, 3));
  EXPECT_FALSE(PlotRawCycle({}, 0));
}

TEST(PlotRawCycle, RowsThatDoNotReadAreSkippedAndEndTheStepBeforeThem) {
  std::vector<std::string> lines = Header();
  lines.push_back("");
  lines.push_back(Row(5, 1, 3.6, 10));
  lines.push_back(Row(5, 2, 3.7, 10));
  lines.push_back(Row(5, 3, 3.8, 10).replace(27, 7, "  x.xxx"));  // U unreadable
  lines.push_back(Row(5, 4, 3.9, 10));
  lines.push_back(Row(5, 5, 4.0, 10));
  lines.push_back("  Тест остановлен оператором");
  // Every row is taken (j = 1); the unreadable one is left out, and the time still counts
  // from the previous used row: 1, 2, 4, 5 s.
  const auto plot = PlotRawCycle(lines, 5);
  ASSERT_TRUE(plot);
  ASSERT_EQ(plot->points.size(), 4u);
  EXPECT_FLOAT_EQ(plot->points[2].time, 4.0f);
  EXPECT_FLOAT_EQ(plot->points[2].u, 3.9f);
  EXPECT_FLOAT_EQ(plot->points[3].time, 5.0f);
}

TEST(LineCycles, LinesWithoutACycleTakeTheOneBefore) {
  LineCycles cycles;
  const std::vector<std::string> lines = {"Объект: X", Row(7, 1, 3, 1), "", "  stop",
                                          Row(8, 1, 3, 1)};
  std::vector<std::int64_t> got;
  for (const auto& l : lines)
    got.push_back(cycles.Next(l));
  EXPECT_EQ(got, (std::vector<std::int64_t>{-1, 7, 7, 7, 8}));
}

TEST(ObjectName, DropsTheFirstEightCharactersNotBytes) {
  EXPECT_EQ(ObjectNameOf("Объект: Элемент №5"), "Элемент №5");
  EXPECT_EQ(ObjectNameOf("Объект: "), "");
  EXPECT_EQ(ObjectNameOf("Short"), "");
}

}  // namespace
}  // namespace rod::review::test

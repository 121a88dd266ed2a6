/*
 * Checks the fixed-width text layout of results files: a RAW row is formatted and then read back
 * column by column, the column header lines are checked for each time format, the header block is
 * built from the program's inputs, and file names are derived from the chosen path. FormatRawRow
 * writes a row and ColumnText, ColumnNumber and ColumnSeconds read it back using the same column
 * ranges, so these tests tie writing and reading together. The header tests compare whole lists of
 * lines.
 */
#include <gtest/gtest.h>

#include "run_engine/raw_layout.h"
#include "run_engine/results_header.h"
#include "run_engine/results_names.h"

namespace rod::engine {
namespace {

// The order matches the title arrays in ColumnHeaders, so index k pairs each format with its
// expected titles.
constexpr TimeFormat kFormats[] = {TimeFormat::kSeconds, TimeFormat::kMinutes, TimeFormat::kHours,
                                   TimeFormat::kDays, TimeFormat::kHms};

TEST(RawRow, MatchesTheWorkedExample) {
  // Cycle 12, mode 0x48, 125.5 s, 2.4567 V, -100 mA (3 decimals: |x| is 100), 0.0123 Ohm,
  // -3.48611 mAh, -8.7 mWh, time in seconds.
  const RawRow row{12, "  DCHCC", 125.5, 2.4567, -100.0, 0.0123, -3.48611, -8.7};
  const std::string line = FormatRawRow(row, TimeFormat::kSeconds);
  // The values are rounded to each column's decimals: 2.4567 V prints as 2.457, 125.5 s as 125.50
  // and 0.0123 Ohm as 0.01230.
  EXPECT_EQ(line, "      12  DCHCC      125.50  2.457 -100.000 0.01230 -3.48611 -8.70000");
  EXPECT_EQ(line.size(), kRawRowWidth);
}

TEST(RawRow, ReadsBackByColumn) {
  const std::string line = FormatRawRow(
      {12, "  DCHCC", 7322.25, 2.4567, -100.0, 0.0123, -3.48611, -8.7}, TimeFormat::kHms);
  // 7322.25 s is 7200 + 120 + 2.25, so it prints as 2:02:02.25. It parses back exactly because
  // 0.25 is exact in binary.
  EXPECT_EQ(line, "      12  DCHCC  2:02:02.25  2.457 -100.000 0.01230 -3.48611 -8.70000");
  EXPECT_EQ(ColumnText(line, kCycleColumns), "      12");
  EXPECT_EQ(ColumnText(line, kMnemonicColumns), "  DCHCC");
  EXPECT_EQ(ColumnSeconds(line, TimeFormat::kHms), 7322.25);
  // The number read back is the printed 2.457, not the 2.4567 that went in.
  EXPECT_EQ(ColumnNumber(line, kUColumns), 2.457);
  EXPECT_EQ(ColumnNumber(line, kCurrentColumns), -100.0);
  EXPECT_EQ(ColumnNumber(line, kEsrColumns), 0.0123);
  EXPECT_EQ(ColumnNumber(line, kQColumns), -3.48611);
  EXPECT_EQ(ColumnNumber(line, kEColumns), -8.7);
}

TEST(RawRow, FieldsOfShortOrForeignLinesAreNotNumbers) {
  EXPECT_EQ(ColumnText("", kMnemonicColumns), "");
  // A line that ends inside a column yields only the part of it that is present, not an error.
  EXPECT_EQ(ColumnText("      12  DC", kMnemonicColumns), "  DC");
  EXPECT_EQ(ColumnNumber("", kUColumns), std::nullopt);
  // A column title or some other text in the column's place gives nullopt rather than a number.
  EXPECT_EQ(ColumnNumber(RawColumnHeader(TimeFormat::kSeconds), kUColumns), std::nullopt);
  EXPECT_EQ(ColumnNumber("Период записи данных: По изм.", kQColumns), std::nullopt);
  EXPECT_EQ(CycleField(12), "      12");
  // The cycle field is padded to eight characters; 16777215 fills all eight with no padding.
  EXPECT_EQ(CycleField(16777215), "16777215");
}

TEST(ColumnHeaders, TitleEveryColumnAtItsPlace) {
  // Titles as the RAW viewer recognises them at positions 16..27.
  const char* rawTitles[] = {"      Time,s", "      Time,m", "      Time,h", "      Time,d",
                             "        Time"};
  const char* cycleTitles[] = {"       Drt,s", "       Drt,m", "       Drt,h", "       Drt,d",
                               "         Drt"};
  for (std::size_t k = 0; k < std::size(kFormats); ++k) {
    const std::string_view raw = RawColumnHeader(kFormats[k]);
    const std::string_view cycle = CycleColumnHeader(kFormats[k]);
    EXPECT_EQ(raw.size(), 69u);
    EXPECT_EQ(cycle.size(), 115u);
    EXPECT_EQ(ColumnText(raw, kCycleColumns), "   Cycle");
    EXPECT_EQ(ColumnText(raw, kTimeColumns), rawTitles[k]);
    EXPECT_EQ(ColumnText(cycle, kTimeColumns), cycleTitles[k]);
    // Each title is right-aligned over its column: the column's last character is not blank.
    for (std::size_t end : {8, 15, 27, 34, 43, 51, 60, 69})
      EXPECT_NE(raw[end - 1], ' ') << end;
    for (std::size_t end : {8, 15, 27, 34, 43, 51, 60, 69, 78, 86, 94, 103, 109, 115})
      EXPECT_NE(cycle[end - 1], ' ') << end;
  }
}

// Descriptions fill slots 1, 2 and 36. The expected block lists slot 1 under "Подготовка:" and
// slots 2 and 36 under "Программа:".
HeaderInputs SampleInputs() {
  HeaderInputs in;
  in.serverIp = "192.168.1.10";
  in.objectName = "Элемент 18650";
  in.descriptions[1] = "Подготовка 2";
  in.descriptions[2] = "Шаг 1";
  in.descriptions[36] = "Шаг 35";
  in.cyclesText = "10";
  in.rawPeriodText = "По изм.";
  in.timeFormat = TimeFormat::kMinutes;
  return in;
}

TEST(HeaderBlock, ListsTheProgramsStepsInSlotOrder) {
  const std::vector<std::string> expected = {
      "Прибор: ЗЕМБА IP192.168.1.10",
      "Объект: Элемент 18650",
      "Подготовка:",
      "Подготовка 2",
      "Программа:",
      "Шаг 1",
      "Шаг 35",
      "Заданное количество циклов: 10",
      "Период записи данных: По изм.",
      std::string(RawColumnHeader(TimeFormat::kMinutes)),
  };
  EXPECT_EQ(RawHeaderLines(SampleInputs()), expected);

  std::vector<std::string> cycle = expected;
  // The cycle header swaps the RAW column titles for the test's start line and then appends its
  // own column titles.
  cycle.back() = "Начало тестирования: 01.02.2024 10:11:12";
  cycle.emplace_back(CycleColumnHeader(TimeFormat::kMinutes));
  EXPECT_EQ(CycleHeaderLines(SampleInputs(), "01.02.2024", "10:11:12"), cycle);
}

TEST(HeaderBlock, LeavesOutEmptyGroups) {
  HeaderInputs in = SampleInputs();
  // Only slot 39 is filled, so only "Завершение:" appears. The cycle count line is also gone, even
  // though cyclesText is still "10".
  in.descriptions = {};
  in.descriptions[39] = "Разряд";
  const std::vector<std::string> expected = {
      "Прибор: ЗЕМБА IP192.168.1.10",
      "Объект: Элемент 18650",
      "Завершение:",
      "Разряд",
      "Период записи данных: По изм.",
      std::string(RawColumnHeader(TimeFormat::kMinutes)),
  };
  EXPECT_EQ(RawHeaderLines(in), expected);
}

TEST(FileNames, FollowTheChosenPath) {
  const std::string chosen = R"(C:\data\cell.txt)";
  EXPECT_EQ(CycleFileNameFor(chosen), R"(C:\data\cell-CLK.txt)");
  const std::string first = FirstRawFileNameFor(chosen);
  EXPECT_EQ(first, R"(C:\data\cell-00000001.txt)");
  EXPECT_EQ(RawFileNameForCycle(first, 0), R"(C:\data\cell-00000000.txt)");
  // The eight-digit suffix is replaced, not added to, so a derived name can itself be derived
  // again.
  EXPECT_EQ(RawFileNameForCycle(RawFileNameForCycle(first, 0), 2), R"(C:\data\cell-00000002.txt)");
  EXPECT_EQ(RawFileNameForCycle(first, 16777215), R"(C:\data\cell-16777215.txt)");
  EXPECT_EQ(FirstRawFileNameFor("/home/lab/test.txt"), "/home/lab/test-00000001.txt");
}

}  // namespace
}  // namespace rod::engine

// The point intake wired to the window: AckValue rules, RAW rows, RawFile rotation, step and
// cycle rows through the memos and files.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "run_engine/raw_layout.h"

namespace rod::engine::test {
namespace {

using PointIntake = EngineTest;

TEST_F(PointIntake, AckValueAdvancesOnlyForTakenRepeatedOrProcessedPoints) {
  ChooseAndStart();
  const std::size_t header = RawMemo().size();

  const MeasurementPoint first = Point(kCharge, 1, 1, 3.7, 0.1);
  EXPECT_TRUE(Take(first, 0x0101));
  EXPECT_EQ(AckValue(), 0x0101);
  EXPECT_EQ(RawMemo().size(), header + 2);  // step separator and row

  // The same record again (a frame delivered twice): acknowledged, no row.
  Take(first, 0x0102);
  EXPECT_EQ(AckValue(), 0x0102);
  EXPECT_EQ(RawMemo().size(), header + 2);

  // The step table not rebuilt yet: the instrument must send again.
  mw.program.RefreshDone = false;
  Take(Point(kCharge, 2, 1, 3.71, 0.1), 0x0103);
  EXPECT_EQ(AckValue(), 0x0102);
  EXPECT_EQ(RawMemo().size(), header + 2);
  mw.program.RefreshDone = true;

  // Cycle 1 to 3: stored, no row, AckValue kept; the next point of cycle 3 is processed.
  Take(Point(kCharge, 3, 3, 3.72, 0.1), 0x0104);
  EXPECT_EQ(AckValue(), 0x0102);
  EXPECT_EQ(RawMemo().size(), header + 2);
  Take(Point(kCharge, 4, 3, 3.73, 0.1), 0x0105);
  EXPECT_EQ(AckValue(), 0x0105);
  EXPECT_EQ(LeadingText(RawMemo().back(), 8), "       3");
  // The jumped point itself is a repeat now.
  const std::size_t rows = RawMemo().size();
  Take(Point(kCharge, 3, 3, 3.72, 0.1), 0x0106);
  EXPECT_EQ(AckValue(), 0x0106);
  EXPECT_EQ(RawMemo().size(), rows);
}

TEST_F(PointIntake, FirstRowOfAStep) {
  ChooseAndStart();
  // 153 ticks = 1.0027008 s; ESR 0.005 V / 0.1 A; Q a rectangle from the step's start:
  // 1.0027008 / 3600 × 100 mA = 0.0278528 mAh, E = that × 3.7 V = 0.1030554 mWh.
  Take(Point(kCharge, 1, 1, 3.7, 0.1, 0.005));
  ASSERT_GE(RawMemo().size(), 2u);
  EXPECT_EQ(RawMemo()[RawMemo().size() - 2], "");
  EXPECT_EQ(RawMemo().back(),
            "       1   CHCC        1.00  3.700  100.000 0.05000  0.02785  0.10306");
  EXPECT_EQ(Lines("cell-00000001.txt"), RawMemo());

  // A code the instrument does not define.
  Take(Point(0x3D, 2, 1, 3.7, 0.1, 0.005));
  EXPECT_EQ(ColumnText(RawMemo().back(), kMnemonicColumns), " ??????");
}

TEST_F(PointIntake, OneRawFilePerCycleNamedAfterIt) {
  ChooseAndStart();
  EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000001.txt"));
  const std::vector<std::string> header = Lines("cell-00000001.txt");
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header.back().substr(0, 15), "   Cycle   Step");

  Take(Point(kDischarge, 1, 0, 3.9, -0.5));
  EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000000.txt"));
  Take(Point(kCharge, 1, 1, 3.6, 0.5));
  Take(Point(kCharge, 2, 1, 3.7, 0.5));
  Take(Point(kCharge, 1, 2, 3.6, 0.5));
  EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000002.txt"));

  for (const auto& [name, cycle, rows] : {std::tuple{"cell-00000000.txt", "       0", 1},
                                          std::tuple{"cell-00000001.txt", "       1", 2},
                                          std::tuple{"cell-00000002.txt", "       2", 1}}) {
    const std::vector<std::string> lines = Lines(name);
    ASSERT_EQ(lines.size(), header.size() + 1 + rows) << name;
    EXPECT_TRUE(std::equal(header.begin(), header.end(), lines.begin())) << name;
    EXPECT_EQ(lines[header.size()], "") << name;
    EXPECT_EQ(LeadingText(lines.back(), 8), cycle) << name;
  }
  // The memo holds the cycle in hand only.
  EXPECT_EQ(RawMemo(), Lines("cell-00000002.txt"));
}

// Charge 0.5 A for 10 s, discharge 0.5 A for 10 s, rows every whole second (in ticks: the
// last at 10.0007936 s). Each row integrates from the previous row's printed time, so a step
// spans 10.0043648 s: 10.0043648 / 3600 × 500 mA = 1.389495 mAh.
TEST_F(PointIntake, EndClosesTheLastStepAndTheCycle) {
  ChooseAndStart();
  Ramp(kCharge, 1, 10, 3.6, 4.0, 0.5);
  Ramp(kDischarge, 1, 10, 4.0, 3.5, -0.5);
  EXPECT_FALSE(mw.timers[app::TimerId::kChrtAnTmr].enabled);
  Take(Point(kEnd, 0, 1, 3.5, 0));

  const std::vector<std::string>& memo = CycleMemo();
  ASSERT_GE(memo.size(), 4u);
  const std::vector<std::string> tail(memo.end() - 4, memo.end());
  EXPECT_EQ(tail[0], "");
  EXPECT_EQ(tail[1].substr(0, 60), "       1   CHCC       10.00  4.000  500.000 0.00000  1.38950");
  EXPECT_EQ(tail[2].substr(0, 60), "       1  DCHCC       10.00  3.500 -500.000 0.00000 -1.38950");
  EXPECT_EQ(tail[3].substr(0, 43), "       1   GNRL       20.00  3.500 -500.000");
  EXPECT_EQ(ColumnText(tail[3], {52, 60}), " -1.38950");  // Qdch
  EXPECT_EQ(ColumnText(tail[3], {104, 109}), " 100.0");   // EFq
  EXPECT_EQ(Lines("cell-CLK.txt"), memo);
  // The analysis chart picks up the new row.
  EXPECT_TRUE(mw.timers[app::TimerId::kChrtAnTmr].enabled);
  EXPECT_EQ(mw.timers[app::TimerId::kChrtAnTmr].periodMs, 2000);
  // The END point has its own row, with nothing integrated.
  EXPECT_EQ(RawMemo().back(),
            "       1    END        0.00  3.500  0.00000 0.00000  0.00000  0.00000");
}

TEST_F(PointIntake, WithoutCycleResultsThereIsNoCycleFileAndQRunsOverAllSteps) {
  ChooseAndStart("cell.txt", false);
  EXPECT_TRUE(mw.run.cycleFile.name.empty());
  EXPECT_TRUE(CycleMemo().empty());
  EXPECT_FALSE(Exists("cell-CLK.txt"));

  Ramp(kCharge, 1, 10, 3.6, 4.0, 0.5);
  Ramp(kDischarge, 1, 10, 4.0, 3.5, -0.25);
  Take(Point(kEnd, 0, 1, 3.5, 0));
  EXPECT_TRUE(CycleMemo().empty());
  EXPECT_FALSE(Exists("cell-CLK.txt"));
  // 1.389495 mAh in, then 10.0043648 / 3600 × 250 = 0.694748 mAh out (see above); with
  // cycle results the discharge would start again from 0 and show -0.69475.
  const std::string& lastDischarge = RawMemo()[RawMemo().size() - 3];
  EXPECT_EQ(ColumnText(lastDischarge, kQColumns), "  0.69475");
}

TEST_F(PointIntake, CycleRowsOnlyWhenChosen) {
  mw.form.ComboBCLK.itemIndex = 1;  // "За цикл"
  ChooseAndStart();
  const std::size_t header = CycleMemo().size();
  for (std::uint32_t cycle : {1u, 2u}) {
    Ramp(kCharge, cycle, 3, 3.6, 4.0, 0.5);
    Ramp(kDischarge, cycle, 3, 4.0, 3.5, -0.5);
  }
  Take(Point(kEnd, 0, 2, 3.5, 0));
  ASSERT_EQ(CycleMemo().size(), header + 2);
  EXPECT_EQ(LeadingText(CycleMemo()[header], 15), "       1   GNRL");
  EXPECT_EQ(LeadingText(CycleMemo()[header + 1], 15), "       2   GNRL");
}

TEST_F(PointIntake, AnUnsavedCyclePassesThroughTheMemosButNeverReachesTheDisk) {
  mw.form.ComboB_HdClk.itemIndex = 1;  // every 2nd cycle, of 10
  ChooseAndStart();
  for (std::uint32_t cycle = 1; cycle <= 4; ++cycle) {
    Ramp(kCharge, cycle, 3, 3.6, 4.0, 0.5);
    if (cycle == 3) {
      EXPECT_FALSE(mw.run.save);
      EXPECT_EQ(LeadingText(RawMemo().back(), 8), "       3");
      EXPECT_EQ(RawMemo().front().rfind("Прибор: ЗЕМБА IP", 0), 0u);  // with its header
    }
  }
  EXPECT_TRUE(Exists("cell-00000002.txt"));
  EXPECT_FALSE(Exists("cell-00000003.txt"));
  EXPECT_TRUE(Exists("cell-00000004.txt"));
  // Cycle 3's rows were kept under cycle 2's name only while it was the RawFile's name.
  for (const auto& line : Lines("cell-00000002.txt"))
    EXPECT_NE(LeadingText(line, 8), "       3");
  // The step and cycle rows of cycle 3 are not written either.
  for (const auto& line : Lines("cell-CLK.txt"))
    EXPECT_NE(LeadingText(line, 8), "       3");
  EXPECT_EQ(Lines("cell-CLK.txt"), CycleMemo());
}

}  // namespace
}  // namespace rod::engine::test

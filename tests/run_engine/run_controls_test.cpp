// The results files' choice, "Пуск" and "Стоп", and the end of a test as the instrument's
// status brings it.

#include <gtest/gtest.h>

#include "device_link/receive_loop.h"
#include "engine_fixture.h"
#include "run_engine/raw_layout.h"
#include "sim/frames.h"

namespace rod::engine::test {
namespace {

// These helpers let a test play the instrument. Status passes a frame straight to the link
// handler, Commands picks the command frames out of what was sent, and Cycles reads the cycle
// count from one of them.
class RunControls : public EngineTest {
 protected:
  // A StatusFrame as the instrument sends it, each one newer than the last.
  void Status(std::uint8_t mode, std::uint32_t stored) {
    sim::StatusContent c;
    // Pre-incrementing makes the first frame carry 1001, and each later frame a larger value.
    c.clockTicks = ++clock_;
    c.live.mode = mode;
    c.storedRecords = stored;
    const sim::StatusFrame frame = sim::BuildStatusFrame(c);
    // The frame goes directly to link::HandleStatusFrame on mw, without passing through the
    // socket.
    link::HandleStatusFrame(mw, frame);
  }
  // Every CommandFrame sent (the socket is connected).
  std::vector<std::vector<std::uint8_t>> Commands() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& s : host.socket.sent)
      if (s.size() == 512 && s[0] == 0x07) out.push_back(s);
    return out;
  }
  static std::uint32_t Cycles(const std::vector<std::uint8_t>& f) {
    // Bytes 484 to 486 are read least significant first. A count of 10 is stored as 10, 0, 0, and
    // byte 487 is not part of it.
    return f[484] | (f[485] << 8) | (f[486] << 16);
  }
  std::uint64_t clock_ = 1000;
};

TEST_F(RunControls, ChoosingThePathNamesTheFiles) {
  // Choose runs twice on the same fixture, so the second choice replaces the first one's names.
  // Without a cycle file, that name is empty, while the raw name and endHoldOff are set the same
  // way.
  for (const bool cycleFile : {true, false}) {
    Choose("cell.txt", cycleFile);
    EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000001.txt"));
    EXPECT_EQ(mw.run.cycleFile.name, cycleFile ? Path("cell-CLK.txt") : "");
    EXPECT_TRUE(mw.link.receive.endHoldOff);
  }
  ASSERT_FALSE(host.dialogs.empty());
  EXPECT_EQ(host.dialogs.back().title, "Выбор файла для сохранения результатов");
  EXPECT_EQ(host.dialogs.back().filter, "Текстовые (*.txt)|*.txt");
  EXPECT_EQ(host.dialogs.back().defaultExtension, "txt");
  EXPECT_TRUE(loop.MessagesShown().empty());

  // Cancelled: no results files, and the next idle status finds nothing to close.
  host.saveAnswers.push_back("");
  // An empty save answer means the dialog was cancelled. It clears both file names and endHoldOff,
  // unlike a completed choice.
  loop.Event(B_Ch1FileClick);
  EXPECT_TRUE(mw.run.rawFile.name.empty());
  EXPECT_TRUE(mw.run.cycleFile.name.empty());
  EXPECT_FALSE(mw.link.receive.endHoldOff);
  // With no files open, an idle status writes nothing to either memo.
  Status(1, 0);
  EXPECT_TRUE(RawMemo().empty());
  EXPECT_TRUE(CycleMemo().empty());
}

TEST_F(RunControls, AFirstRawFileWithDataIsWarnedAbout) {
  // The old file has a line of data and the new one is empty; only the first triggers the warning.
  ASSERT_TRUE(platform::WriteTextLines(Path("old-00000001.txt"), {"old data"}));
  ASSERT_TRUE(platform::WriteTextLines(Path("new-00000001.txt"), {}));
  Choose("new.txt");
  EXPECT_TRUE(loop.MessagesShown().empty());
  Choose("old.txt");
  EXPECT_EQ(loop.MessagesShown(),
            std::vector<std::string>{
                "  ВНИМАНИЕ! Выбранный файл не пустой и содержит данные. Выберете другой файл или "
                "имеющиеся в файле данные будут утеряны!"});
  EXPECT_EQ(mw.run.rawFile.name, Path("old-00000001.txt"));  // the choice stands
}

TEST_F(RunControls, StartWritesTheHeadersAndSendsTheProgram) {
  host.socket.Open("10.0.0.2", 5003);
  mw.program.steps.Cycles = 10;
  mw.program.RawPeriod = 3;
  ChooseAndStart();

  const std::vector<std::string> raw = {
      "Прибор: ЗЕМБА IP10.0.0.2",
      "Объект: Cell",
      "Период записи данных: По изм.",
      "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
  };
  const std::vector<std::string> cycle = {
      "Прибор: ЗЕМБА IP10.0.0.2",
      "Объект: Cell",
      "Период записи данных: По изм.",
      "Начало тестирования: 15.12.2026 2:09:41",
      "   Cycle   Step       Drt,s   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F  ESRc,R  "
      "ESRd,R   Ilk,mA EFq,% EFe,%",
  };
  EXPECT_EQ(RawMemo(), raw);
  EXPECT_EQ(CycleMemo(), cycle);
  // The files hold the same lines as the memos, so both receive each header line.
  EXPECT_EQ(Lines("cell-00000001.txt"), raw);
  EXPECT_EQ(Lines("cell-CLK.txt"), cycle);
  // Windows-1251 and CR LF, no byte-order mark.
  EXPECT_EQ(Bytes(Path("cell-00000001.txt")).substr(0, 26),
            "\xCF\xF0\xE8\xE1\xEE\xF0: \xC7\xC5\xCC\xC1\xC0 IP10.0.0.2\r\n");

  const auto commands = Commands();
  // Start sends a single command; choosing the files sends none.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0][498], 2);  // start
  EXPECT_EQ(Cycles(commands[0]), 10u);
  EXPECT_EQ(commands[0][487], 3);  // RawPeriod
  EXPECT_EQ(mw.shell.chartObjectName, "Cell");
  EXPECT_EQ(mw.shell.analysisObjectName, "Cell");
}

TEST_F(RunControls, StartBeginsTheIntakeAfresh) {
  ChooseAndStart();
  // The same point p is taken again after the second Start. It must still produce a row because
  // Start resets step.q and intake.previousCycle.
  const MeasurementPoint p = Point(kCharge, 1, 1, 3.7, 0.5);
  Take(p);
  Take(Point(kCharge, 2, 1, 3.8, 0.5));
  EXPECT_NE(mw.run.step.q, 0);

  Start();
  EXPECT_EQ(mw.run.step.q, 0);
  EXPECT_EQ(mw.run.intake.previousCycle, 0u);
  // The same record in the new test is a new point, not a repeat.
  Take(p);
  EXPECT_EQ(RawMemo().back(),
            "       1   CHCC        1.00  3.700  500.000 0.00000  0.13926  0.51528");
}

// Stop works without any Start. Each click rebuilds the termination line from host.now and sends
// its own stop command, with cycles and byte 487 at zero.
TEST_F(RunControls, StopLeavesTheLatestTerminationLineAndSendsStop) {
  host.socket.Open("10.0.0.2", 5003);
  mw.program.steps.Cycles = 10;
  loop.Event(B_Ch1StopClick);
  EXPECT_EQ(mw.run.terminationLine, "Прервано пользователем: 15.12.2026 2:09:41");
  // The clock moves forward between the clicks, which shows the second line replaces the first.
  host.now = {"15.12.2026", "2:10:05"};
  loop.Event(B_Ch1StopClick);
  EXPECT_EQ(mw.run.terminationLine, "Прервано пользователем: 15.12.2026 2:10:05");

  const auto commands = Commands();
  ASSERT_EQ(commands.size(), 2u);
  for (const auto& c : commands) {
    EXPECT_EQ(c[498], 1);  // stop
    EXPECT_EQ(Cycles(c), 0u);
    EXPECT_EQ(c[487], 0);
  }
}

TEST_F(RunControls, AStoppedTestEndsBothFilesWithTheTerminationLine) {
  ChooseAndStart();
  // The first idle status arrives while endHoldOff is set, so the files remain open.
  Status(1, 0);  // still idle before the test: held off
  EXPECT_EQ(mw.run.rawFile.name, Path("cell-00000001.txt"));
  Status(kCharge, 3);
  Ramp(kCharge, 1, 3, 3.6, 3.9, 0.5);
  loop.Event(B_Ch1StopClick);
  // An idle status that still reports 2 stored records does not end the test; the points that
  // follow are still written.
  Status(1, 2);  // stopped, records still to come
  Ramp(kDischarge, 1, 2, 3.9, 3.8, -0.5);
  EXPECT_FALSE(mw.run.rawFile.name.empty());
  // Only an idle status with no stored records ends the test. It appends a blank line and the
  // termination line to both files and both memos, then clears the names, the termination line and
  // the object name.
  Status(1, 0);

  const std::string end = "Прервано пользователем: 15.12.2026 2:09:41";
  for (const std::vector<std::string>& lines :
       {Lines("cell-00000001.txt"), Lines("cell-CLK.txt"), RawMemo(), CycleMemo()}) {
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), end);
  }
  // The line before the blank one is the last discharge row, so every received point is written
  // before the closing lines.
  EXPECT_EQ(LeadingText(Lines("cell-00000001.txt")[Lines("cell-00000001.txt").size() - 3], 15),
            "       1  DCHCC");
  EXPECT_TRUE(mw.run.rawFile.name.empty());
  EXPECT_TRUE(mw.run.cycleFile.name.empty());
  EXPECT_TRUE(mw.run.terminationLine.empty());
  EXPECT_TRUE(mw.form.Edit_ObjName.text.empty());

  // Every later idle status runs the end again: nothing more is written.
  const std::size_t rawLines = RawMemo().size();
  // A later idle status finds no open files and appends nothing, so the file and the memo still
  // match.
  Status(1, 0);
  EXPECT_EQ(RawMemo().size(), rawLines);
  EXPECT_EQ(Lines("cell-00000001.txt"), RawMemo());
}

// No Stop is clicked, so there is no termination line. An end point followed by statuses 2 and 1
// closes the files, with END as the last raw row and the GNRL summary as the last cycle row.
TEST_F(RunControls, ATestThatEndsNormallyHasNoTerminationLine) {
  ChooseAndStart();
  Status(kCharge, 5);
  Ramp(kCharge, 1, 3, 3.6, 3.9, 0.5);
  Take(Point(kEnd, 0, 1, 3.9, 0));
  Status(2, 0);
  Status(1, 0);
  EXPECT_TRUE(mw.run.rawFile.name.empty());
  EXPECT_EQ(LeadingText(Lines("cell-00000001.txt").back(), 15), "       1    END");
  EXPECT_EQ(ColumnText(Lines("cell-CLK.txt").back(), kMnemonicColumns), "   GNRL");
}

}  // namespace
}  // namespace rod::engine::test

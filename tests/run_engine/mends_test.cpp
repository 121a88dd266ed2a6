// Nothing the instrument has been told is taken may be lost: lines a results file will not
// take are held and written later (or kept beside the file when the application closes), and
// records that arrive without results files go to a recovery file before they are
// acknowledged.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell.h"
#include "device_link/receive_loop.h"
#include "engine_fixture.h"
#include "run_engine/raw_layout.h"
#include "run_engine/recovery_file.h"
#include "sim/frames.h"

namespace rod::engine::test {
namespace {

class Mends : public EngineTest {
 protected:
  // Makes `name` a directory: every open of it is refused, as a file locked by another
  // program would be.
  void Lock(const std::string& name) { fs::create_directories(dir_ / name); }
  void Unlock(const std::string& name) { fs::remove_all(dir_ / name); }
  // Makes `name` a file on which every write fails (a full disk).
  bool MakeFull(const std::string& name) {
    if (!fs::exists("/dev/full")) return false;
    fs::create_symlink("/dev/full", dir_ / name);
    return true;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> all = loop.MessagesShown();
    for (const app::Message& m : mw.messages.waiting)
      all.push_back(m.text);
    return all;
  }
  // A confirmed DataFrame of these records through the receive loop's hand-over.
  void Frame(const std::vector<sim::Record>& records, std::uint16_t word) {
    const sim::DataFrame frame = sim::BuildDataFrame(records, 7, word);
    TakeDataFrame(mw, frame);
  }
  static sim::Record Record(std::uint32_t cycle, std::uint64_t ticks, double u, double i,
                            double du) {
    sim::Record r;
    r.mode = kDischarge;
    r.cycle = cycle;
    sim::SetStepTime(r, ticks);
    sim::SetVoltage(r, u);
    sim::SetVoltageStep(r, du);
    sim::SetCurrent(r, i);
    return r;
  }
};

TEST_F(Mends, ARefusedFileKeepsItsLinesAndTakesThemInOrderOnceItOpens) {
  ChooseAndStart();
  Lock("cell-00000000.txt");
  for (int t = 1; t <= 3; ++t)
    Take(Point(kDischarge, t, 0, 3.9 - 0.1 * t, -0.5));
  EXPECT_EQ(HeldLineCount(mw.run.rawFile), RawMemo().size());  // header, separator, rows
  EXPECT_EQ(RawMemo().size(), 4u + 1 + 3);
  EXPECT_TRUE(Messages().empty());  // a refused open is retried silently

  Unlock("cell-00000000.txt");
  Take(Point(kDischarge, 4, 0, 3.5, -0.5));
  EXPECT_EQ(HeldLineCount(mw.run.rawFile), 0u);
  EXPECT_EQ(Lines("cell-00000000.txt"), RawMemo());
}

TEST_F(Mends, AFailingWriteIsToldOnceAndItsLinesFollowLater) {
  ChooseAndStart();
  if (!MakeFull("cell-00000000.txt")) GTEST_SKIP() << "no /dev/full here";
  loop.autoCloseMessages = false;  // the operator leaves the first box open
  for (int t = 1; t <= 5; ++t)
    Take(Point(kDischarge, t, 0, 3.9 - 0.1 * t, -0.5));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "  Файл первичных данных подготовить не удалось!",
                            "  Не удалось добавить результаты измерений в файл первичных данных!",
                        }));
  EXPECT_EQ(HeldLineCount(mw.run.rawFile), RawMemo().size());

  fs::remove(dir_ / "cell-00000000.txt");  // room again
  Take(Point(kDischarge, 6, 0, 3.3, -0.5));
  EXPECT_EQ(Lines("cell-00000000.txt"), RawMemo());
}

TEST_F(Mends, EachCycleFileLineTellsItsOwnFailure) {
  if (!MakeFull("cell-CLK.txt")) GTEST_SKIP() << "no /dev/full here";
  ChooseAndStart();
  Ramp(kCharge, 1, 3, 3.6, 3.9, 0.5);
  Take(Point(kEnd, 0, 1, 3.9, 0));  // the gap line, the step row and the cycle row
  std::vector<std::string> shown = Messages();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "  Не удалось добавить данные в файл поцикловых результатов измерений!",
                       "  Не удалось добавить данные в файл пошаговых результатов измерений!",
                       "  Не удалось добавить данные в файл пошаговых результатов измерений1!",
                       "  Файл поцикловых результатов измерений подготовить не удалось!",
                   }));
  fs::remove(dir_ / "cell-CLK.txt");
  loop.Event(B_Ch1StopClick);
  mw.link.receive.endHoldOff = false;
  link::EndOfTest(mw);  // the termination line flushes everything held before it
  EXPECT_EQ(Lines("cell-CLK.txt"), CycleMemo());
}

TEST_F(Mends, AnUnsavedCycleStaysOffTheDiskWhileEarlierLinesWait) {
  mw.form.ComboB_HdClk.itemIndex = 1;  // every 2nd cycle
  ChooseAndStart();
  Lock("cell-00000002.txt");
  for (std::uint32_t cycle = 1; cycle <= 3; ++cycle)
    Ramp(kCharge, cycle, 3, 3.6, 3.9, 0.5);
  EXPECT_GT(HeldLineCount(mw.run.rawFile), 0u);
  Unlock("cell-00000002.txt");
  Ramp(kCharge, 4, 3, 3.6, 3.9, 0.5);
  EXPECT_EQ(HeldLineCount(mw.run.rawFile), 0u);

  const std::vector<std::string> two = Lines("cell-00000002.txt");
  EXPECT_EQ(LeadingText(two.back(), 15), "       2   CHCC");
  EXPECT_EQ(std::count_if(two.begin(), two.end(),
                          [](const std::string& l) { return LeadingText(l, 8) == "       2"; }),
            3);
  EXPECT_FALSE(Exists("cell-00000003.txt"));
  for (const char* name : {"cell-00000001.txt", "cell-00000002.txt", "cell-00000004.txt"})
    for (const std::string& line : Lines(name))
      EXPECT_NE(LeadingText(line, 8), "       3") << name;
}

TEST_F(Mends, TheTerminationLineReachesFilesWhoseHandlesWereClosed) {
  ChooseAndStart();
  Ramp(kCharge, 1, 2, 3.6, 3.9, 0.5);
  loop.Event(B_Ch1StopClick);
  // As after a restart of the application: names kept, no file open.
  CloseResultsFile(mw.run.rawFile);
  CloseResultsFile(mw.run.cycleFile);
  mw.link.receive.endHoldOff = false;
  link::EndOfTest(mw);
  EXPECT_EQ(Lines("cell-00000001.txt").back(), "Прервано пользователем: 15.12.2026 2:09:41");
  EXPECT_EQ(Lines("cell-CLK.txt").back(), "Прервано пользователем: 15.12.2026 2:09:41");
}

TEST_F(Mends, HeldLinesAreKeptBesideTheirFileWhenTheApplicationCloses) {
  ChooseAndStart();
  Lock("cell-00000000.txt");
  Ramp(kDischarge, 0, 2, 3.9, 3.8, -0.5);
  const std::vector<std::string> held = RawMemo();

  app::FormClose(mw);
  EXPECT_EQ(HeldLineCount(mw.run.rawFile), 0u);
  EXPECT_EQ(Lines("cell-00000000.txt.pending.txt"), held);
}

TEST_F(Mends, HeldLinesOfAVanishedFolderGoToTheSettingsFolder) {
  fs::create_directories(dir_ / "share");
  Choose("share/cell.txt");
  fs::remove_all(dir_ / "share");  // the network drive is gone
  Start();
  Ramp(kDischarge, 0, 2, 3.9, 3.8, -0.5);
  Take(Point(kCharge, 1, 1, 3.8, 0.5));
  const std::vector<std::string> cycleLines = CycleMemo();

  app::FormClose(mw);
  EXPECT_EQ(Lines("cell-CLK.txt.pending.txt"), cycleLines);
  // Cycle 0's file, then cycle 1's (its header, then the row).
  const std::vector<std::string> zero = Lines("cell-00000000.txt.pending.txt");
  const std::vector<std::string> one = Lines("cell-00000001.txt.pending.txt");
  EXPECT_EQ(LeadingText(zero.back(), 15), "       0  DCHCC");
  EXPECT_TRUE(std::equal(RawMemo().begin(), RawMemo().end(), one.end() - RawMemo().size()));
  // The header of the first RawFile written at the start, then again when cycle 1 began.
  EXPECT_EQ(std::count(one.begin(), one.end(), one.front()), 2);
}

TEST_F(Mends, RecordsWithoutResultsFilesGoToARecoveryFileBeforeTheyAreAcknowledged) {
  const std::vector<sim::Record> first = {Record(4, 153, 3.9, -0.5, 0.025),
                                          Record(4, 305, 3.8, -0.5, 0.025)};
  Frame(first, 0x0A01);
  EXPECT_EQ(AckValue(), 0x0A01);
  const std::string name = "Recovery-2026-12-15_02-09-41.txt";
  // 153 ticks = 1.0027008 s at -500 mA and 3.9 V: a rectangle from the step's start,
  // Q = -0.139264 mAh, E = -0.543130 mWh; then a trapezoid from the printed 1.00 s to
  // 1.998848 s: ΔQ = 0.998848 / 3600 × -500 = -0.138729 mAh,
  // ΔE = 0.998848 / 3600 × -(3.9 + 3.8) × 500 / 2 = -0.534107 mWh.
  EXPECT_EQ(Lines(name),
            (std::vector<std::string>{
                "Записи Прибора, полученные, когда файлы результатов не были заданы",
                "Прибор: ЗЕМБА IP10.0.0.2",
                "Начало записи: 15.12.2026 2:09:41",
                "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh",
                "",
                "       4  DCHCC        1.00  3.900 -500.000 0.05000 -0.13926 -0.54313",
                "       4  DCHCC        2.00  3.800 -500.000 0.05000 -0.27799 -1.07724",
            }));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"  Файлы результатов не заданы! Данные, полученные от "
                                     "Прибора, сохраняются в файл " +
                                     Path(name) + "."});

  // The frame again: nothing new is written; the next frame follows on, with no new message.
  Frame(first, 0x0A01);
  Frame({Record(4, 458, 3.7, -0.5, 0.025)}, 0x0A02);
  EXPECT_EQ(AckValue(), 0x0A02);
  EXPECT_EQ(Lines(name).size(), 8u);
  EXPECT_EQ(Messages().size(), 1u);
  // Nothing of it reached the intake proper.
  EXPECT_TRUE(RawMemo().empty());
  EXPECT_EQ(mw.run.intake.previousCycle, 0u);

  // Results files chosen: the episode ends, and records after a cancelled choice start a
  // new recovery file.
  Choose("cell.txt");
  host.saveAnswers.push_back("");
  loop.Event(B_Ch1FileClick);
  host.now = {"15.12.2026", "3:00:00"};
  Take(Point(kDischarge, 1, 4, 3.9, -0.5));
  EXPECT_FALSE(Lines("Recovery-2026-12-15_03-00-00.txt").empty());
}

TEST_F(Mends, RecordsThatCannotBeKeptAnywhereAreNotAcknowledged) {
  mw.run.settingsDirectory = (dir_ / "gone").string();
  Frame({Record(4, 153, 3.9, -0.5, 0.025), Record(4, 305, 3.8, -0.5, 0.025)}, 0x0A01);
  EXPECT_EQ(AckValue(), 0);
  EXPECT_TRUE(loop.MessagesShown().empty());

  fs::create_directories(dir_ / "gone");
  Frame({Record(4, 153, 3.9, -0.5, 0.025), Record(4, 305, 3.8, -0.5, 0.025)}, 0x0A01);
  EXPECT_EQ(AckValue(), 0x0A01);
  EXPECT_EQ(platform::ReadTextLines((dir_ / "gone" / "Recovery-2026-12-15_02-09-41.txt").string())
                ->size(),
            7u);
}

TEST(RecoveryFileName, YearFirstWithTwoDigitFields) {
  EXPECT_EQ(RecoveryFileName({"15.12.2026", "2:41:07"}), "Recovery-2026-12-15_02-41-07.txt");
  EXPECT_EQ(RecoveryFileName({"1.2.2027", "23:05:07"}), "Recovery-2027-02-01_23-05-07.txt");
}

}  // namespace
}  // namespace rod::engine::test

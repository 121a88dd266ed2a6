// A test goes on across a crash of the application: whatever moment the crash hits, the
// restarted window, fed what the instrument sends again, leaves the same results files as a
// window that never stopped.

#include "settings/run_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "base/number_text.h"
#include "run_engine/point_intake.h"
#include "run_engine/results_choice.h"
#include "run_engine/test_run.h"
#include "settings/settings_file.h"
#include "settings_fixture.h"

namespace rod::settings::test {
namespace {

using engine::MeasurementPoint;

MeasurementPoint Point(std::uint8_t mode, int tick, std::uint32_t cycle, double u, double i,
                       double du) {
  MeasurementPoint p;
  p.mode = mode;
  p.timeTicks = static_cast<std::uint32_t>(tick) * 153;  // about a second
  p.cycle = cycle;
  p.u = u;
  p.i = i;
  p.du = du;
  return p;
}

// A rest in cycle 0, then three cycles of a charge and a discharge at 100 mA, then END; sent
// seven records a frame, so frames cut across steps and cycles.
std::vector<std::vector<MeasurementPoint>> Frames() {
  std::vector<MeasurementPoint> points;
  for (int t = 0; t < 5; ++t)
    points.push_back(Point(0x40, t, 0, 3.6, 0, 0));
  for (std::uint32_t c = 1; c <= 3; ++c) {
    for (int t = 0; t < 12; ++t)
      points.push_back(Point(0x42, t, c, 3.5 + 0.04 * t + 0.001 * c, 0.1, 0.005 + 0.001 * (t / 5)));
    for (int t = 0; t < 12; ++t)
      points.push_back(Point(0x48, t, c, 4.0 - 0.05 * t, -0.1, 0.006 + 0.0005 * (t / 4)));
  }
  points.push_back(Point(0x02, 0, 3, 3.4, 0, 0));
  std::vector<std::vector<MeasurementPoint>> frames;
  for (std::size_t k = 0; k < points.size(); k += 7)
    frames.emplace_back(
        points.begin() + static_cast<std::ptrdiff_t>(k),
        points.begin() + static_cast<std::ptrdiff_t>(std::min(k + 7, points.size())));
  return frames;
}

std::uint16_t Word(std::size_t frame) {
  return static_cast<std::uint16_t>(0x100 + frame);
}

class RunJournalTest : public SettingsTest {
 protected:
  // A window in its own directory, with the files chosen and "Пуск" pressed.
  void StartTestIn(const std::string& name) {
    std::filesystem::create_directories(dir_ / name);
    std::filesystem::current_path(dir_ / name);
    w = std::make_unique<Window>();
    Start();
    ui::Form& f = mw().form;
    f.Edit_ObjName.text = "Cell";
    f.Edit_Ch1ClkSt.text = "3";
    f.ComboB_HdClk.itemIndex = 0;  // every cycle saved
    f.CheckB_Ch1ResF.checked = true;
    w->host.saveAnswers.push_back((dir_ / name / "cell.txt").string());
    w->loop.Event(engine::B_Ch1FileClick);
    w->loop.Event(engine::B_Ch1StartClick);
    mw().program.RefreshDone = true;
  }
  void TakeFrame(std::size_t k, const std::vector<MeasurementPoint>& points) {
    w->loop.Event([&](app::MainWindow& mw) {
      if (const auto ack = engine::TakePoints(mw, points, Word(k))) mw.link.receive.ackValue = *ack;
    });
  }
  std::map<std::string, std::string> Files(const std::string& name) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / name)) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("cell", 0) == 0) files[file] = Bytes(entry.path().string());
    }
    return files;
  }
};

TEST_F(RunJournalTest, ARestartAnywhereLeavesTheFilesOfAnUninterruptedRun) {
  const auto frames = Frames();
  StartTestIn("whole");
  for (std::size_t k = 0; k < frames.size(); ++k)
    TakeFrame(k, frames[k]);
  const auto expected = Files("whole");
  ASSERT_EQ(expected.size(), 5u);  // the CycleFile and the RawFiles of cycles 0 to 3

  struct Crash {
    std::size_t taken;  // whole frames taken (and their state kept) before the crash
    std::size_t rows;   // records of the next frame written before the crash
    bool ackLost;       // the last frame's acknowledgement never reached the instrument
  };
  std::vector<Crash> crashes;
  for (std::size_t k = 1; k < frames.size(); ++k)
    for (std::size_t rows : {0, 3, 7})
      for (bool ackLost : {false, true})
        crashes.push_back({k, std::min(rows, frames[k].size()), ackLost});

  for (const Crash& c : crashes) {
    SCOPED_TRACE(::testing::Message() << "crash after frame " << c.taken << " and " << c.rows
                                      << " rows" << (c.ackLost ? ", acknowledgement lost" : ""));
    const std::string name =
        "crash" + std::to_string(c.taken) + "_" + std::to_string(c.rows) + (c.ackLost ? "a" : "");
    StartTestIn(name);
    for (std::size_t k = 0; k < c.taken; ++k)
      TakeFrame(k, frames[k]);
    // The next frame's first rows reach the files; then the process is gone.
    for (std::size_t r = 0; r < c.rows; ++r)
      engine::TakePoint(mw(), frames[c.taken][r]);
    Restart();
    mw().program.RefreshDone = true;
    EXPECT_EQ(mw().run.rawFile.name.empty(), false);
    // The instrument sends again what it has not seen acknowledged.
    const std::size_t resend = c.ackLost ? c.taken - 1 : c.taken;
    for (std::size_t k = resend; k < frames.size(); ++k) {
      TakeFrame(k, frames[k]);
      EXPECT_EQ(mw().link.receive.ackValue, Word(k));
    }
    EXPECT_EQ(Files(name), expected);
  }
}

// Rows a results file would not take (a spreadsheet held it open) are acknowledged while
// they wait: a crash must not lose them.
// The journal formats again only the PointRing entries that changed since its last write;
// what it writes is what a first write of the same state writes, also when an entry changes
// only from 0 to -0.
TEST_F(RunJournalTest, TheJournalOfAChangedRingIsThatOfAFreshOne) {
  const auto frames = Frames();
  StartTestIn("ring");
  const std::string path = (dir_ / "ring" / kRunJournalFileName).string();
  const auto fresh = [&] {
    mw().settings.journalRing = {};
    WriteRunJournal(mw());
    return Bytes(path);
  };
  for (std::size_t k = 0; k < frames.size(); ++k) {
    TakeFrame(k, frames[k]);
    ASSERT_EQ(Bytes(path), fresh()) << "frame " << k;
  }
  engine::PointRingEntry& e = mw().run.intake.ring.entries[0];
  e.i = e.i == 0 ? -0.0 : 0.0;
  WriteRunJournal(mw());
  const std::string changed = Bytes(path);
  EXPECT_GT(changed.size(), engine::kPointRingSize * 10);  // written, ring and all
  EXPECT_EQ(changed, fresh());
}

TEST_F(RunJournalTest, RowsWaitingForAShutFileSurviveACrash) {
  const auto frames = Frames();
  StartTestIn("whole");
  for (std::size_t k = 0; k < frames.size(); ++k)
    TakeFrame(k, frames[k]);
  const auto expected = Files("whole");

  StartTestIn("shut");
  for (std::size_t k = 0; k < 4; ++k)
    TakeFrame(k, frames[k]);
  const std::string raw = mw().run.rawFile.name;
  // As paths: Windows writes the folder's separator as "\\".
  ASSERT_EQ(std::filesystem::path(raw), std::filesystem::path(Path("shut/cell-00000001.txt")));
  // The file will not open again (it is a folder for a while) once its handle is closed.
  engine::CloseResultsFile(mw().run.rawFile);
  std::filesystem::rename(raw, Path("shut/aside"));
  std::filesystem::create_directory(raw);
  TakeFrame(4, frames[4]);
  ASSERT_GT(engine::HeldLineCount(mw().run.rawFile), 0u);
  EXPECT_EQ(mw().link.receive.ackValue, Word(4));
  Restart();
  mw().program.RefreshDone = true;
  std::filesystem::remove(raw);
  std::filesystem::rename(Path("shut/aside"), raw);
  for (std::size_t k = 5; k < frames.size(); ++k)
    TakeFrame(k, frames[k]);
  EXPECT_EQ(Files("shut"), expected);
}

TEST_F(RunJournalTest, AJournalOfOtherResultsFilesIsNotUsed) {
  const auto frames = Frames();
  StartTestIn("other");
  for (std::size_t k = 0; k < 3; ++k)
    TakeFrame(k, frames[k]);
  const double journalQ = mw().run.cycle.qCharge;
  const std::string raw = mw().run.rawFile.name;
  ASSERT_TRUE(platform::AppendTextLines(raw, {"a line the journal has not seen"}));
  const std::string rawBytes = Bytes(raw);
  // The settings name other files (a crash between the two writes of a new file choice).
  std::vector<std::string> lines = platform::ReadTextLines("Settings.bin").value();
  // Saved when cycle 0 closed, in the first frame.
  const double settingsQ = ParseNumber(lines[529]).value();
  ASSERT_NE(settingsQ, journalQ);
  lines[450] = Path("other/next-00000001.txt");
  lines[451] = "";
  ASSERT_TRUE(platform::WriteTextLines("Settings.bin", lines));
  Restart();
  EXPECT_EQ(mw().run.rawFile.name, Path("other/next-00000001.txt"));
  EXPECT_EQ(Bytes(raw), rawBytes);  // nothing cut
  // The run state is the one the settings hold, the PointRing empty.
  EXPECT_EQ(mw().run.cycle.qCharge, settingsQ);
  EXPECT_EQ(mw().run.intake.ring.writePosition, 0);
}

TEST_F(RunJournalTest, AJournalThatCannotBeWrittenIsReportedOnceAndRemoved) {
  const auto frames = Frames();
  StartTestIn("blocked");
  TakeFrame(0, frames[0]);
  ASSERT_TRUE(std::filesystem::exists(Path("blocked/RunState.txt")));
  std::filesystem::create_directory(Path("blocked/RunState.txt.tmp"));
  for (std::size_t k = 1; k < 4; ++k)
    TakeFrame(k, frames[k]);
  EXPECT_EQ(std::count(Messages().begin(), Messages().end(), kRunJournalWriteFailed), 1);
  EXPECT_FALSE(std::filesystem::exists(Path("blocked/RunState.txt")));
  // Records are still taken and acknowledged: the results go on, only a crash would cost.
  EXPECT_EQ(mw().link.receive.ackValue, Word(3));
}

}  // namespace
}  // namespace rod::settings::test

/*
 * Tests RefreshTestProgram and FitFileName. RefreshTestProgram copies the form's step rows, cycle
 * count, dU criterion and RAW period into the step table, and enables or disables the form's
 * controls according to the link state. FitFileName shortens a path so it fits a pixel width. The
 * fixture builds a MainWindow on a FakeHost and starts it connected and idle, with an object name
 * and a RAW file name already set. With those set, only what a test changes can block Start.
 * StartEnabled always runs a full refresh before it reads the start button, so every check sees
 * the current controls.
 */
#include "test_program/program_refresh.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "app/main_window.h"
#include "device_link/command_frame.h"
#include "support/fake_host.h"
#include "test_program/fit_file_name.h"
#include "test_program/step_row_editor.h"

namespace rod::program {
namespace {

class ProgramRefresh : public ::testing::Test {
 protected:
  // Starts connected and idle, with the object name and RAW file name filled in. Both of those are
  // required for Start, as AnObjectNameAndAResultsFileAreNeeded shows.
  ProgramRefresh() : mw(host) {
    Connect(kModeIdle);
    mw.form.Edit_ObjName.text = "Ячейка 7";
    mw.run.rawFile.name = "C:\\Tests\\cell7-00000001.txt";
  }
  // Sets the connected flag and the mode code together. Only kModeIdle is treated as idle; the
  // tests use 0x42 and 0x48 as busy codes.
  void Connect(std::uint8_t mode) {
    mw.link.connection.connected = true;
    mw.link.status.modeCode = mode;
  }
  // Unit position 1 is minutes for a relaxation step, so "5" is held as 5 × 60 = 300 s.
  void Relaxation(std::size_t slot, const char* minutes) {
    ui::StepRowControls& r = mw.form.StepRows[slot];
    r.ComboBMd.itemIndex = static_cast<int>(StepMode::Relaxation);
    r.EditVl.text = minutes;
    r.ComboBVl.itemIndex = 1;
  }
  // The button state is only current after a refresh, so the refresh is always run first.
  bool StartEnabled() {
    RefreshTestProgram(mw);
    return mw.form.B_Ch1Start.enabled;
  }
  testing::FakeHost host;
  app::MainWindow mw;
  // A reference into the program's table, so it shows each refresh's result without copying. It is
  // declared after mw, which is therefore already constructed when this binds.
  const StepTable& t = mw.program.steps;
};

TEST_F(ProgramRefresh, AnEmptyProgramCannotBeStartedButOneStepAnywhereCan) {
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(mw.program.RefreshDone);
  EXPECT_TRUE(mw.form.B_PrgLoadCh1.enabled);
  EXPECT_TRUE(mw.form.EditdU.enabled);
  EXPECT_FALSE(mw.form.B_Ch1Stop.enabled);
  // Covers the first, last and some middle slots of the 40 rows. A single valid step in any of
  // them is enough to enable Start.
  for (std::size_t slot : {0u, 1u, 2u, 20u, 36u, 37u, 39u}) {
    Relaxation(slot, "5");
    EXPECT_TRUE(StartEnabled()) << slot;
    EXPECT_EQ(t.Slots[slot].Vl, 300.0f);
    EXPECT_EQ(t.Slots[slot].Description, "Релаксация 5мин.");
    // Mode item 0 ("Нет") empties the row again, so the next iteration has exactly one step.
    mw.form.StepRows[slot].ComboBMd.itemIndex = 0;
  }
}

// After a restart the rows are only read once the instrument is connected: until then the
// table is not rebuilt, and the intake must not take records (their RawFile headers carry
// the step descriptions).
TEST_F(ProgramRefresh, TheTableCountsAsRebuiltOnlyOnceTheRowsWereRead) {
  // While disconnected the refresh neither reads the row nor sets RefreshDone.
  Relaxation(0, "5");
  mw.link.connection.connected = false;
  RefreshTestProgram(mw);
  EXPECT_FALSE(mw.program.RefreshDone);
  EXPECT_EQ(t.Slots[0].Description, "");
  // Once connected, the same unchanged row is read and the table counts as rebuilt.
  Connect(kModeIdle);
  RefreshTestProgram(mw);
  EXPECT_TRUE(mw.program.RefreshDone);
  EXPECT_EQ(t.Slots[0].Description, "Релаксация 5мин.");
}

TEST_F(ProgramRefresh, OneWrongRowStopsTheStartAndOnlyThatSlot) {
  Relaxation(0, "5");
  // "x" is not a number. Slot 5 is held as 0 and drawn in red, and that alone blocks Start even
  // though slot 0 is valid.
  Relaxation(5, "x");
  EXPECT_FALSE(StartEnabled());
  EXPECT_EQ(t.Slots[0].Description, "Релаксация 5мин.");
  EXPECT_EQ(t.Slots[5].Vl, 0.0f);
  EXPECT_EQ(mw.form.StepRows[5].EditVl.font, ui::kRed);
  mw.form.StepRows[5].EditVl.text = "6";
  EXPECT_TRUE(StartEnabled());
  // Records still in the instrument's memory: not before they are taken.
  mw.link.status.storedRecords = 1;
  EXPECT_FALSE(StartEnabled());
}

TEST_F(ProgramRefresh, CycleCountAndDuCriterion) {
  Relaxation(0, "5");
  struct Cycles {
    const char* text;
    std::uint32_t held;
  } cycles[] = {{"16777215", 16777215}, {"16777216", 0}, {"0", 0},
                {"99999999", 0},        {"", 0},         {"10", 10}};
  for (const auto& c : cycles) {
    mw.form.Edit_Ch1ClkSt.text = c.text;
    EXPECT_EQ(StartEnabled(), c.held != 0) << c.text;
    EXPECT_EQ(t.Cycles, c.held) << c.text;
    EXPECT_EQ(mw.form.Edit_Ch1ClkSt.font, c.held ? ui::kBlack : ui::kRed) << c.text;
  }
  struct Du {
    const char* text;
    int unit;  // 0 "В", 1 "мВ"
    float held;
  } dus[] = {{"25", 1, 0.025f}, {"2", 1, 0.002f}, {"1.5", 1, 0}, {"1", 0, 1.0f},
             {"1.1", 0, 0},     {"-5", 1, 0},     {"", 1, 0},    {"25", 1, 0.025f}};
  for (const auto& d : dus) {
    mw.form.EditdU.text = d.text;
    mw.form.ComboBdU.itemIndex = d.unit;
    EXPECT_EQ(StartEnabled(), d.held != 0) << d.text;
    EXPECT_EQ(t.DuCriterion, d.held) << d.text;
    EXPECT_EQ(mw.form.EditdU.font, d.held != 0 ? ui::kBlack : ui::kRed) << d.text;
  }
  // The default criterion travels as 160 in the frame.
  const link::CommandFrame f = link::BuildCommandFrame(t, {});
  // The criterion occupies frame bytes 2 (low) and 3 (high).
  EXPECT_EQ(f[2] | (f[3] << 8), 160);
}

TEST_F(ProgramRefresh, OfflineEverythingIsDisabledAndTheTableKept) {
  Relaxation(3, "5");
  mw.form.Edit_Ch1ClkSt.text = "7";
  ASSERT_TRUE(StartEnabled());
  // A copy of the table made while it still matches the controls.
  const StepTable before = t;

  mw.link.connection.connected = false;
  Relaxation(3, "9");
  mw.form.Edit_Ch1ClkSt.text = "8";
  EXPECT_FALSE(StartEnabled());
  // Offline, the refresh leaves the whole table untouched, even though row 3 and the cycle text
  // have changed.
  EXPECT_EQ(t.Slots, before.Slots);
  EXPECT_EQ(t.Cycles, 7u);
  for (const ui::Control* c : {static_cast<const ui::Control*>(&mw.form.StepRows[3].ComboBMd),
                               static_cast<const ui::Control*>(&mw.form.StepRows[39].EditVl),
                               static_cast<const ui::Control*>(&mw.form.Edit_Ch1ClkSt),
                               static_cast<const ui::Control*>(&mw.form.B_PrgLoadCh1),
                               static_cast<const ui::Control*>(&mw.form.B_PrgSaveCh1),
                               static_cast<const ui::Control*>(&mw.form.EditdU),
                               static_cast<const ui::Control*>(&mw.form.ComboBdU),
                               static_cast<const ui::Control*>(&mw.form.B_Ch1Stop)})
    EXPECT_FALSE(c->enabled);

  // Back, idle: everything usable again and the table follows the controls.
  Connect(kModeIdle);
  // Back online and idle, the new controls are read: 9 min becomes 540 s and the cycle count
  // becomes 8.
  EXPECT_TRUE(StartEnabled());
  EXPECT_TRUE(mw.form.StepRows[3].ComboBMd.enabled);
  EXPECT_EQ(t.Slots[3].Vl, 540.0f);
  EXPECT_EQ(t.Cycles, 8u);
}

TEST_F(ProgramRefresh, DuringATestOnlyStopIsUsable) {
  Relaxation(0, "5");
  mw.form.Edit_Ch1ClkSt.text = "7";
  ASSERT_TRUE(StartEnabled());
  // During a busy mode the step slots still follow the rows, but the cycle count stays at the
  // value it had before the test began.
  Connect(0x42);
  mw.form.Edit_Ch1ClkSt.text = "9";
  Relaxation(0, "6");
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(mw.form.B_Ch1Stop.enabled);
  EXPECT_FALSE(mw.form.StepRows[0].EditVl.enabled);
  EXPECT_FALSE(mw.form.B_PrgLoadCh1.enabled);
  EXPECT_EQ(t.Slots[0].Description, "Релаксация 6мин.");  // still follows the controls
  EXPECT_EQ(t.Cycles, 7u);                                // kept during the test
}

TEST_F(ProgramRefresh, AnObjectNameAndAResultsFileAreNeeded) {
  Relaxation(0, "5");
  ASSERT_TRUE(StartEnabled());
  // Clearing either the object name or the RAW file name is enough to block Start.
  mw.form.Edit_ObjName.text = "";
  EXPECT_FALSE(StartEnabled());
  mw.form.Edit_ObjName.text = "Ячейка 7";
  mw.run.rawFile.name = "";
  EXPECT_FALSE(StartEnabled());
  // With no RAW file, both the RAW label and the cycle-file label show the placeholder text.
  EXPECT_EQ(mw.form.Label_Ch1RAWFName.caption, "Файл не выбран!");
  EXPECT_EQ(mw.form.Label_Ch1ClkFName.caption, "Файл не выбран!");
}

TEST_F(ProgramRefresh, ResultsSavingControlsWhileIdle) {
  ui::Form& f = mw.form;
  f.ComboB_Ch1RAWPrd.itemIndex = 5;
  f.CheckB_Ch1ResF.checked = true;
  RefreshTestProgram(mw);
  // The RAW period is taken directly as the combo's item index.
  EXPECT_EQ(mw.program.RawPeriod, 5);
  EXPECT_FALSE(f.CheckB_Ch1ResF.enabled);  // a RAW file is chosen already
  EXPECT_TRUE(f.ComboBCLK.enabled);
  EXPECT_TRUE(f.B_Ch1File.enabled);
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &f.Edit_ObjName, &f.ComboB_HdClk, &f.ComboB_Ch1RAWPrd, &f.ComboB_TmFrmt,
           &f.CheckB_RSvLg})
    EXPECT_TRUE(c->enabled);

  // With no RAW file chosen and records still stored, the results-file box becomes usable, while
  // the cycle-file list and the file button are locked.
  mw.run.rawFile.name = "";
  f.CheckB_Ch1ResF.checked = false;
  mw.link.status.storedRecords = 3;  // the memory still holds records of the last test
  RefreshTestProgram(mw);
  EXPECT_TRUE(f.CheckB_Ch1ResF.enabled);
  EXPECT_FALSE(f.ComboBCLK.enabled);
  EXPECT_FALSE(f.B_Ch1File.enabled);

  // Busy: all of them locked, the RAW period as it was sent.
  Connect(0x48);
  f.ComboB_Ch1RAWPrd.itemIndex = 7;
  RefreshTestProgram(mw);
  EXPECT_EQ(mw.program.RawPeriod, 5);
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &f.Edit_ObjName, &f.ComboB_HdClk, &f.ComboB_Ch1RAWPrd, &f.ComboB_TmFrmt, &f.CheckB_RSvLg,
           &f.CheckB_Ch1ResF, &f.ComboBCLK, &f.B_Ch1File})
    EXPECT_FALSE(c->enabled);

  // No selection in the list: the first period rather than an unknown code.
  Connect(kModeIdle);
  // An item index of -1 is held as period 0.
  f.ComboB_Ch1RAWPrd.itemIndex = -1;
  RefreshTestProgram(mw);
  EXPECT_EQ(mw.program.RawPeriod, 0);
}

TEST_F(ProgramRefresh, ProgramFileLabel) {
  RefreshTestProgram(mw);
  // With no program file loaded, the label is empty and shows no placeholder.
  EXPECT_EQ(mw.form.Label_Ch1PrgFName.caption, "");
  mw.program.ProgramFileName = "C:\\Programs\\Lab 3\\cells\\long folder name\\test1.prg";
  RefreshTestProgram(mw);  // 50 characters: 300 pixels fit in 345
  EXPECT_EQ(mw.form.Label_Ch1PrgFName.caption, mw.program.ProgramFileName);
  mw.program.ProgramFileName = "C:\\Programs\\Lab 3\\cells\\a much longer folder name\\test1.prg";
  RefreshTestProgram(mw);
  // The longer path is too wide for 345 px, so the middle folders give way to " ...".
  EXPECT_EQ(mw.form.Label_Ch1PrgFName.caption, "C:\\ ...\\test1.prg");
}

TEST(FitFileName, WholeThenFolderElidedThenCutFromTheRight) {
  // The lambda adapts the fake host's measurement to the TextWidth signature that FitFileName
  // takes.
  testing::FakeHost host;  // 6 pixels a character: 57 characters fit in 345 pixels
  const TextWidth width = [&host](std::string_view text) { return host.TextWidth(text); };
  // The last argument chooses whether an empty name shows "Файл не выбран!" or stays empty.
  EXPECT_EQ(FitFileName(width, "", 345, false), "");
  EXPECT_EQ(FitFileName(width, "", 627, true), "Файл не выбран!");
  const std::string deep = "C:\\Испытания\\2026\\Аккумуляторы серии А\\партия 17\\test1.prg";
  EXPECT_EQ(FitFileName(width, deep, 1000, false), deep);
  // The shortened form keeps the first three characters, then " ...", then the last separator and
  // the file name.
  EXPECT_EQ(FitFileName(width, deep, 345, false), "C:\\ ...\\test1.prg");
  // The same with "/" (and Cyrillic counted as characters, not bytes).
  EXPECT_EQ(
      FitFileName(width, "/home/оператор/испытания/2026/партия 17/ячейки/test1.prg", 200, true),
      "/ho .../test1.prg");
  // In the root of a drive: cut from the right to 54 characters and "...".
  const std::string root = "C:\\" + std::string(60, 'x') + ".prg";
  // The name has 67 characters, and there is no folder to elide. It is cut to 54 characters plus
  // "...", which makes 57 characters = 342 px ≤ 345.
  const std::string cut = FitFileName(width, root, 345, false);
  EXPECT_EQ(cut, "C:\\" + std::string(51, 'x') + "...");
  // A shortened form that is still too wide is cut as well.
  const std::string longName = "D:\\dir\\" + std::string(70, 'y') + ".prg";
  EXPECT_EQ(FitFileName(width, longName, 345, false), "D:\\ ...\\" + std::string(46, 'y') + "...");
  // Not even "..." fits: no endless cutting.
  EXPECT_EQ(FitFileName(width, "C:\\abc.prg", 10, false), "...");
}

}  // namespace
}  // namespace rod::program

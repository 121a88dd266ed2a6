/*
 * Saves and loads program files through the window's save and load click handlers, with a FakeHost
 * answering the file dialogs and a VirtualLoop collecting the messages shown. The file is 443 CR
 * LF lines: dU value and unit, eleven groups of 40 lines (one per slot) in the order mode, value,
 * value unit, parameter 1, its unit, parameter 2, its unit, -dU box, current range, ESR period,
 * ESR duration, and then the Edit_Ch1ClkSt text. Loading stops at a short file's end or at letters
 * where an index is due, and a failed open reports itself and applies the last loaded program
 * again.
 */
#include "test_program/program_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "support/fake_host.h"
#include "support/virtual_loop.h"
#include "test_program/program_refresh.h"

namespace rod::program {
namespace {

namespace fs = std::filesystem;

class ProgramFile : public ::testing::Test {
 protected:
  // Members are built in declaration order, so host exists before mw and mw before loop.
  ProgramFile() : mw(host), loop(mw) {
    // Joining the random seed and the test name keeps each test's files apart; the destructor
    // deletes the directory.
    dir_ =
        fs::temp_directory_path() /
        ("rod_program_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Marks the link connected with mode code 1, the state the second window also gets before its
    // RefreshTestProgram.
    mw.link.connection.connected = true;
    mw.link.status.modeCode = 1;
  }
  ~ProgramFile() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps each CR LF as two bytes.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file of the given lines, each ended CR LF.
  std::string FileOf(const std::vector<std::string>& lines, const char* name = "p.prg") {
    std::string bytes;
    for (const auto& l : lines)
      bytes += l + "\r\n";
    WriteBytes(Path(name), bytes);
    return Path(name);
  }
  // Queues the path as the open dialog's answer, runs the load click in a loop of its own on the
  // given window, and keeps its messages in shown_.
  void Load(app::MainWindow& w, testing::FakeHost& h, const std::string& path) {
    h.openAnswers.push_back(path);
    testing::VirtualLoop l(w);
    l.Event(B_PrgLoadCh1Click);
    shown_ = l.MessagesShown();
  }
  void Load(const std::string& path) { Load(mw, host, path); }

  testing::FakeHost host;
  app::MainWindow mw;
  testing::VirtualLoop loop;
  std::vector<std::string> shown_;
  fs::path dir_;
};

// Every slot gets a step and values of its own.
void FillEverySlot(ui::Form& f) {
  f.EditdU.text = "3.5";
  f.ComboBdU.itemIndex = 0;
  f.Edit_Ch1ClkSt.text = "12345";
  for (std::size_t k = 0; k < f.StepRows.size(); ++k) {
    ui::StepRowControls& r = f.StepRows[k];
    const int n = static_cast<int>(k);
    // Modes 1 to 14 repeat, never 0, so every slot has a step; the other indices repeat with
    // periods 4, 8, 16 and 15.
    r.ComboBMd.itemIndex = 1 + n % 14;
    r.EditVl.text = std::to_string(n) + ".1";
    r.ComboBVl.itemIndex = n % 4;
    r.EditPrm1.text = "-" + std::to_string(n);
    r.ComboBPrm1.itemIndex = (n + 1) % 4;
    r.EditPrm2.text = std::to_string(100 + n);
    r.ComboBPrm2.itemIndex = (n + 2) % 4;
    r.CheckBdU.checked = n % 3 == 0;
    r.ComboBIRng.itemIndex = n % 8;
    r.ComboBESR.itemIndex = n % 16;
    r.ComboBESRMd.itemIndex = (n + 5) % 15;
  }
}

TEST_F(ProgramFile, SavedProgramLoadsBackIntoEveryControl) {
  FillEverySlot(mw.form);
  // The step editor has run over the rows (unit lists filled for the modes) before saving.
  RefreshTestProgram(mw);
  host.saveAnswers.push_back(Path("all.prg"));
  loop.Event(B_PrgSaveCh1Click);
  EXPECT_TRUE(loop.MessagesShown().empty());
  EXPECT_EQ(mw.program.ProgramFileName, Path("all.prg"));
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].title, "Выбор файла для сохранения программы тестирования Объекта");
  EXPECT_EQ(host.dialogs[0].filter, "Программа (*.prg)|*.prg");
  EXPECT_EQ(host.dialogs[0].defaultExtension, "prg");

  // Lines as the layout puts them (line n is index n - 1).
  const std::string bytes = Bytes(Path("all.prg"));
  std::vector<std::string> lines;
  // Splits on CR LF; a last line without one fails the assertion.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  // 2 + 11 × 40 + 1 = 443.
  ASSERT_EQ(lines.size(), 443u);
  EXPECT_EQ(lines[0], "3.5");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[2], "1");           // mode of slot 1
  EXPECT_EQ(lines[44], "2.1");        // line 45: value of program row 1 (slot 3)
  EXPECT_EQ(lines[83], "1");          // line 84: value unit of preparation row 2
  // Slot 32 is program row 30, and its parameter 1 text is "-31".
  EXPECT_EQ(lines[122 + 31], "-31");  // parameter 1 of program row 30
  EXPECT_EQ(lines[282 + 3], "1");     // -dU box of slot 4 (3 % 3 == 0)
  EXPECT_EQ(lines[282 + 4], "0");
  // Slot 11 has range index 10 % 8 = 2.
  EXPECT_EQ(lines[322 + 10], "2");   // range of program row 9
  EXPECT_EQ(lines[362 + 10], "10");  // its ESR period
  // Slot 40 has ESR duration (39 + 5) % 15 = 14.
  EXPECT_EQ(lines[402 + 39], "14");  // ESR duration of completion row 3
  EXPECT_EQ(lines[442], "12345");

  // A fresh host and window load the file, so nothing left in mw can pass the check.
  testing::FakeHost otherHost;
  app::MainWindow other(otherHost);
  Load(other, otherHost, Path("all.prg"));
  EXPECT_TRUE(shown_.empty());
  const ui::Form& a = mw.form;
  const ui::Form& b = other.form;
  EXPECT_EQ(b.EditdU.text, "3.5");
  EXPECT_EQ(b.ComboBdU.itemIndex, 0);
  EXPECT_EQ(b.Edit_Ch1ClkSt.text, "12345");
  for (std::size_t k = 0; k < a.StepRows.size(); ++k) {
    const ui::StepRowControls& x = a.StepRows[k];
    const ui::StepRowControls& y = b.StepRows[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(y.ComboBMd.itemIndex, x.ComboBMd.itemIndex);
    EXPECT_EQ(y.EditVl.text, x.EditVl.text);
    EXPECT_EQ(y.ComboBVl.itemIndex, x.ComboBVl.itemIndex);
    EXPECT_EQ(y.EditPrm1.text, x.EditPrm1.text);
    EXPECT_EQ(y.ComboBPrm1.itemIndex, x.ComboBPrm1.itemIndex);
    EXPECT_EQ(y.EditPrm2.text, x.EditPrm2.text);
    EXPECT_EQ(y.ComboBPrm2.itemIndex, x.ComboBPrm2.itemIndex);
    EXPECT_EQ(y.CheckBdU.checked, x.CheckBdU.checked);
    EXPECT_EQ(y.ComboBIRng.itemIndex, x.ComboBIRng.itemIndex);
    EXPECT_EQ(y.ComboBESR.itemIndex, x.ComboBESR.itemIndex);
    EXPECT_EQ(y.ComboBESRMd.itemIndex, x.ComboBESRMd.itemIndex);
  }
  // And the step editor makes the same table of them.
  other.link.connection.connected = true;
  other.link.status.modeCode = 1;
  RefreshTestProgram(other);
  EXPECT_EQ(other.program.steps.Slots, mw.program.steps.Slots);
}

TEST_F(ProgramFile, TheFormsDefaultsAsAFile) {
  host.saveAnswers.push_back(Path("default.prg"));
  loop.Event(B_PrgSaveCh1Click);
  // The defaults: dU "25" with unit index 1, then the first value of each group repeated for all
  // 40 slots, then "10".
  std::string expected = "25\r\n1\r\n";
  for (const char* group : {"0", "1", "0", "1", "0", "1", "0", "0", "0", "1", "0"})
    for (int k = 0; k < 40; ++k)
      expected += std::string(group) + "\r\n";
  expected += "10\r\n";
  // Program row 4 (slot 6) has its ESR duration preset to "10мин", item 11.
  const std::size_t durationOfSlot6 = 2 + 40 * 10 + 5;
  std::size_t at = 0;
  for (std::size_t line = 0; line < durationOfSlot6; ++line)
    at = expected.find("\r\n", at) + 2;
  expected.replace(at, 1, "11");
  EXPECT_EQ(Bytes(Path("default.prg")), expected);
  // The save also puts the file's 443 lines into the memo.
  EXPECT_EQ(mw.form.MemoPrgCh1.Lines().size(), 443u);
}

TEST_F(ProgramFile, AShortFileStopsAfterItsLastLine) {
  std::vector<std::string> lines = {"3", "0"};
  for (int k = 0; k < 40; ++k)
    lines.push_back("8");
  // The 42 lines cover only dU and the modes, so every later control keeps its form value.
  Load(FileOf(lines));  // 42 lines
  const ui::Form& f = mw.form;
  EXPECT_EQ(f.EditdU.text, "3");
  EXPECT_EQ(f.ComboBdU.itemIndex, 0);
  for (const auto& r : f.StepRows) {
    EXPECT_EQ(r.ComboBMd.itemIndex, 8);
    EXPECT_EQ(r.EditVl.text, "1");  // as it was
    EXPECT_EQ(r.ComboBVl.itemIndex, 0);
  }
  EXPECT_EQ(f.Edit_Ch1ClkSt.text, "10");
  EXPECT_TRUE(shown_.empty());  // silently
}

TEST_F(ProgramFile, LettersWhereAPositionIsExpectedEndTheLoading) {
  std::vector<std::string> lines = ProgramFileLines(mw.form);
  lines[0] = "50";
  lines[1] = "0";
  lines[2] = "abc";
  for (std::size_t i = 3; i < lines.size(); ++i)
    if (i < 42) lines[i] = "4";
  lines[442] = "77";
  Load(FileOf(lines));
  EXPECT_EQ(mw.form.EditdU.text, "50");
  EXPECT_EQ(mw.form.ComboBdU.itemIndex, 0);
  for (const auto& r : mw.form.StepRows)
    EXPECT_EQ(r.ComboBMd.itemIndex, 0);
  EXPECT_EQ(mw.form.Edit_Ch1ClkSt.text, "10");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProgramFile, PositionsAndBoxesAsTheFileGivesThem) {
  std::vector<std::string> lines = ProgramFileLines(mw.form);
  lines[2 + 5] = "20";         // mode of slot 6: no such mode
  lines[2 + 6] = "1";          // slot 7: Заряд CC
  lines[282 + 6] = "5";        // its -dU box: any non-zero checks it
  lines[362 + 6] = "16";       // its ESR period: past the list
  lines[42 + 6] = "";          // its value text: empty is copied as it is
  lines.push_back("ignored");  // lines after 443
  Load(FileOf(lines));
  const ui::StepRowControls& six = mw.form.StepRows[5];
  const ui::StepRowControls& seven = mw.form.StepRows[6];
  EXPECT_EQ(six.ComboBMd.itemIndex, -1);
  EXPECT_TRUE(seven.CheckBdU.checked);
  EXPECT_EQ(seven.ComboBESR.itemIndex, -1);
  EXPECT_EQ(seven.EditVl.text, "");

  // With no mode, slot 6 stays cleared; with its value text empty, slot 7's edit shows red and
  // Start stays disabled.
  RefreshTestProgram(mw);
  EXPECT_EQ(mw.program.steps.Slots[5], StepSlot{});  // no mode: the slot stays cleared
  EXPECT_TRUE(six.ComboBMd.visible);
  EXPECT_FALSE(six.EditVl.visible);  // the row keeps its look
  EXPECT_EQ(seven.EditVl.font, ui::kRed);
  EXPECT_FALSE(mw.form.B_Ch1Start.enabled);
}

TEST_F(ProgramFile, LoneCarriageReturnsEndLinesToo) {
  // A lone CR after "7" ends the first line, "1\n" gives the unit, and 40 CR-ended lines set every
  // mode to 2; the later controls keep their values.
  std::string bytes = "7\r1\n";
  for (int k = 0; k < 40; ++k)
    bytes += "2\r";
  WriteBytes(Path("cr.prg"), bytes);
  Load(Path("cr.prg"));
  EXPECT_EQ(mw.form.EditdU.text, "7");
  EXPECT_EQ(mw.form.StepRows[39].ComboBMd.itemIndex, 2);
  EXPECT_EQ(mw.form.StepRows[0].EditVl.text, "1");
}

TEST_F(ProgramFile, CancelledDialogsForgetTheFileAndTouchNothing) {
  std::vector<std::string> lines = ProgramFileLines(mw.form);
  lines[0] = "30";
  Load(FileOf(lines));
  RefreshTestProgram(mw);
  EXPECT_NE(mw.form.Label_Ch1PrgFName.caption, "");
  // Changing the form after the load lets the cancelled load show that it leaves the form
  // untouched.
  mw.form.EditdU.text = "40";
  host.saveAnswers.push_back("");  // cancel
  loop.Event(B_PrgSaveCh1Click);
  EXPECT_EQ(mw.program.ProgramFileName, "");
  RefreshTestProgram(mw);
  EXPECT_EQ(mw.form.Label_Ch1PrgFName.caption, "");
  // Only p.prg is in the directory, so the cancelled save wrote nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
  host.openAnswers.push_back("");
  loop.Event(B_PrgLoadCh1Click);
  EXPECT_EQ(mw.form.EditdU.text, "40");
}

TEST_F(ProgramFile, UnreadableFileMessageThenTheLastProgramIsApplied) {
  // Nothing loaded yet: the buffer is empty and nothing changes.
  Load(Path("missing.prg"));
  EXPECT_EQ(shown_,
            (std::vector<std::string>{"  Файл программы тестирования не удалось открыть!"}));
  // The name is kept though the file could not be opened.
  EXPECT_EQ(mw.program.ProgramFileName, Path("missing.prg"));
  EXPECT_EQ(mw.form.EditdU.text, "25");

  // After a load the buffer holds that program, which a failed read applies again.
  std::vector<std::string> lines = ProgramFileLines(mw.form);
  lines[0] = "33";
  Load(FileOf(lines));
  mw.form.EditdU.text = "44";
  // This failed open applies the buffered program again, bringing back "33".
  Load(Path("missing.prg"));
  EXPECT_EQ(mw.form.EditdU.text, "33");
}

TEST_F(ProgramFile, UnwritableFileIsReported) {
  host.saveAnswers.push_back(Path("no such folder/p.prg"));
  loop.Event(B_PrgSaveCh1Click);
  EXPECT_EQ(loop.MessagesShown(),
            (std::vector<std::string>{"  Файл программы сохранить не удалось!"}));
  EXPECT_EQ(mw.program.ProgramFileName, Path("no such folder/p.prg"));
  // The memo still gets the lines though the file could not be written.
  EXPECT_EQ(mw.form.MemoPrgCh1.Lines().size(), 443u);
}

}  // namespace
}  // namespace rod::program

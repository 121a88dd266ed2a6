// The settings file as the window reads and writes it in its working directory.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "settings/run_journal.h"
#include "settings/settings_lines.h"
#include "settings_fixture.h"

namespace rod::settings::test {
namespace {

// Program step N is the row of slot N + 2, index N + 1.
constexpr std::size_t ProgramRow(int step) {
  return static_cast<std::size_t>(step) + 1;
}

std::vector<std::string> Written(app::MainWindow& mw) {
  std::vector<std::string> lines;
  for (const SettingsLine& line : DescribeSettingsLines(mw))
    lines.push_back(line.write());
  return lines;
}

TEST_F(SettingsTest, WithoutAFileStartsFromInitialValuesAndWritesThem) {
  Start();
  EXPECT_EQ(Messages(), std::vector<std::string>{kSettingsOpenFailed});
  const std::vector<std::string> lines = SettingsLines();
  ASSERT_EQ(lines.size(), 546u);
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[453], "65280");
  EXPECT_EQ(lines[515], "3");  // "Анализ"
  EXPECT_EQ(lines[516], "10");
  EXPECT_EQ(lines[518], "621");
  EXPECT_EQ(lines[519], "880");
  EXPECT_EQ(lines[524], "0.000000000000000000");
  EXPECT_EQ(lines[471], "1");  // the results page shows the RAW memo
  EXPECT_EQ(lines[472], "0");
  EXPECT_EQ(lines[473], "");
  EXPECT_EQ(lines[545], "1");
  // CR LF after every line, the last one too.
  const std::string bytes = Bytes(Path("Settings.bin"));
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "25\r\n1\r\n");
  // No position was read: the window stays where the front end centred it.
  EXPECT_FALSE(mw().shell.positionPending);
}

TEST_F(SettingsTest, SaveThenLoadGivesBackEveryControlAndValue) {
  Start();
  ASSERT_TRUE(platform::WriteTextLines(Path("cell-00000003.txt"), {"raw"}));
  ASSERT_TRUE(platform::WriteTextLines(Path("cell-CLK.txt"), {"clk"}));
  {
    ui::Form& f = mw().form;
    f.Edit_Server_IP.text = "10.1.2.3";
    f.CheckBoxAutoConnect.checked = true;
    ui::StepRowControls& r = f.StepRows[ProgramRow(30)];
    r.ComboBMd.itemIndex = 4;
    r.EditVl.text = "0.25";
    r.ComboBVl.itemIndex = 2;
    r.EditPrm1.text = "3.1";
    r.ComboBPrm1.itemIndex = 1;
    r.EditPrm2.text = "7";
    r.ComboBPrm2.itemIndex = 3;
    r.CheckBdU.checked = true;
    r.ComboBIRng.itemIndex = 5;
    r.ComboBESR.itemIndex = 3;
    r.ComboBESRMd.itemIndex = 2;
    f.StepRows[ProgramRow(33)].EditVl.text = "33";
    f.StepRows[ProgramRow(34)].EditVl.text = "34";
    f.StepRows[ProgramRow(35)].EditVl.text = "35";
    f.Edit_Ch1ClkSt.text = "12";
    f.Edit_ObjName.text = "Элемент №7";
    f.ComboB_HdClk.itemIndex = 3;
    f.ComboB_Ch1RAWPrd.itemIndex = 5;
    f.CheckB_Ch1ResF.checked = true;
    f.ComboBCLK.itemIndex = 1;
    f.CheckB_RSvLg.checked = true;
    f.ComboB_TmFrmt.itemIndex = 4;
    f.PageControl.activePage = ui::kPageCharts;
    f.MF.height = 700;
    f.MF.width = 1000;
    f.RadioB_RAWRzPreview.checked = false;
    f.RadioB_ClkRzPreview.checked = true;
    f.EditdU.text = "30";
    f.ComboBdU.itemIndex = 0;
    f.ComboBChartCHDCH.itemIndex = 2;
    mw().chart.colours.esr = {1, 2, 3};
    f.EditChartCHDCHEsrMin.text = "0.5";
    f.CheckB_ChrtPnts.checked = true;
    mw().analysis.colours.grid = {10, 20, 30};
    f.RadioBAnLESRa.checked = false;
    f.RadioBAnLQ.checked = true;
    f.Edit_AnEFe2.text = "99";
    f.CheckB_Clk1Hd.checked = true;
    engine::RunEngine& run = mw().run;
    run.rawFile.name = Path("cell-00000003.txt");
    run.cycleFile.name = Path("cell-CLK.txt");
    run.terminationLine = "Прервано пользователем: 15.12.2026 2:09:41";
    run.step.dutyA = {3, 4};
    run.step.dutyB = {5, 6};
    run.step.lastStepMnemonic = "  DCHCC";
    run.step.uPrev = 3.7;
    run.step.iPrev = -100.125;
    run.cycle = {1.25, 0.1, 7, 12.5, 3, 0.02, 2, 0.03, 4, 123.456, -120.5, 456.7, -440.125};
    run.intake.previousCycle = 42;
    mw().shell.savedTop = 33;
    mw().shell.savedLeft = -20;
  }
  const std::vector<std::string> before = Written(mw());
  Close();
  // Only the settings file: the run journal would bring the run state back by itself.
  std::filesystem::remove(Path(kRunJournalFileName));
  Restart();

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Written(mw()), before);
  const ui::Form& f = mw().form;
  const std::vector<std::string> lines = SettingsLines();
  // Program step 30's row: its mode on line 33, its first value on line 73, ... its ESR
  // duration on line 433; the first values of program steps 33 to 35 on lines 76 to 78.
  EXPECT_EQ(lines[33], "4");
  EXPECT_EQ(lines[73], "0.25");
  EXPECT_EQ(lines[433], "2");
  EXPECT_EQ(f.StepRows[ProgramRow(30)].ComboBESRMd.itemIndex, 2);
  EXPECT_EQ(f.StepRows[ProgramRow(33)].EditVl.text, "33");
  EXPECT_EQ(f.StepRows[ProgramRow(34)].EditVl.text, "34");
  EXPECT_EQ(f.StepRows[ProgramRow(35)].EditVl.text, "35");
  // 123.45600000000000306954...: 18 significant digits, then zeros to 18 decimals.
  EXPECT_EQ(lines[529], "123.456000000000003000");
  EXPECT_EQ(lines[471], "0");
  EXPECT_TRUE(f.RadioB_ClkRzPreview.checked);
  EXPECT_EQ(mw().run.cycle.qCharge, 123.456);
  // The chart settings: kind, a colour as 0x00BBGGRR, a scale edit, the analysis choices.
  EXPECT_EQ(lines[452], "2");
  EXPECT_EQ(lines[457], "197121");  // 1 + 2 * 256 + 3 * 65536
  EXPECT_EQ(lines[467], "0.5");
  EXPECT_EQ(lines[468], "1");
  EXPECT_EQ(lines[477], "1");
  EXPECT_EQ(lines[497], "1971210");  // 10 + 20 * 256 + 30 * 65536
  EXPECT_EQ(lines[512], "99");
  EXPECT_EQ(lines[514], "1");
  EXPECT_EQ(mw().chart.colours.esr, (ui::Colour{1, 2, 3}));
  EXPECT_EQ(mw().analysis.colours.grid, (ui::Colour{10, 20, 30}));
  EXPECT_TRUE(f.RadioBAnLQ.checked);
  EXPECT_EQ(f.Edit_AnEFe2.text, "99");
  // The memos come back from the files the settings name; the chart titles from the object.
  EXPECT_EQ(f.Memo_Ch1RAWRz.Lines(), std::vector<std::string>{"raw"});
  EXPECT_EQ(f.Memo_Ch1ClkRz.Lines(), std::vector<std::string>{"clk"});
  EXPECT_EQ(mw().shell.chartObjectName, "Элемент №7");
  EXPECT_TRUE(mw().timers[app::TimerId::kChrtAnTmr].enabled);
  // The page at once, the position at the first activation.
  EXPECT_EQ(f.PageControl.activePage, ui::kPageCharts);
  EXPECT_EQ(f.MF.width, 1000);
  w->loop.Event(app::FormActivate);
  EXPECT_EQ(f.MF.top, 33);
  EXPECT_EQ(f.MF.left, -20);
}

TEST_F(SettingsTest, ThePositionIsRememberedOnlyWhenAsked) {
  Start();
  mw().form.MF.top = 200;
  mw().form.MF.left = 300;
  Close();
  EXPECT_EQ(SettingsLines()[516], "10");
  mw().form.CheckBoxSvMFPstn.checked = true;
  Close();
  EXPECT_EQ(SettingsLines()[516], "200");
  EXPECT_EQ(SettingsLines()[517], "300");
  // The check box itself is not kept.
  Restart();
  EXPECT_FALSE(mw().form.CheckBoxSvMFPstn.checked);
}

// A line that does not convert stops the reading: what was read stays, the rest keeps its
// initial value, and the file is rewritten from that state with the read message once.
TEST_F(SettingsTest, ALineThatDoesNotConvertStopsTheReading) {
  Start();
  const std::vector<std::string> initial = SettingsLines();
  struct Case {
    std::size_t lineCount;    // lines the file keeps
    std::size_t failingLine;  // its first line that does not convert
    std::size_t appliedText;  // a text line before it, which takes effect
  };
  const Case cases[] = {
      {546, 300, 0},    // line 300 holds "x"
      {100, 100, 99},   // the file ends before line 100, a unit position
      {443, 444, 442},  // line 443 (the object name) reads as empty, line 444 fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineCount);
    std::vector<std::string> lines = initial;
    lines[0] = "10.9.9.9";
    lines[99] = "2";
    lines[442] = "77";
    lines[443] = "Объект";
    lines[301] = "1";  // after the failing line: must not take effect
    if (c.failingLine == 300) lines[300] = "x";
    lines.resize(c.lineCount);
    WriteSettings(lines);
    Restart();
    EXPECT_EQ(Messages(), std::vector<std::string>{kSettingsReadFailed});
    const std::vector<std::string> rewritten = SettingsLines();
    ASSERT_EQ(rewritten.size(), 546u);
    EXPECT_EQ(rewritten[0], "10.9.9.9");
    EXPECT_EQ(rewritten[c.appliedText], lines[c.appliedText]);
    for (std::size_t n = c.failingLine; n < 546; ++n) {
      if (n == 443) continue;
      EXPECT_EQ(rewritten[n], initial[n]) << "line " << n;
    }
    EXPECT_EQ(mw().form.Edit_ObjName.text, "");  // missing or never read
  }
}

TEST_F(SettingsTest, LinesThatAreNotReadOrReadLoosely) {
  Start();
  std::vector<std::string> lines = SettingsLines();
  lines[473] = "anything at all";
  lines[534] = "7.9";  // a count written as a real by someone: truncated
  lines[533] = "2.5e-3";
  lines.push_back("a line past the end");
  // A lone CR ends a line too.
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r";
  {
    std::ofstream out(Path("Settings.bin"), std::ios::binary);
    out << text;
  }
  Restart();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(mw().run.cycle.cCount, 7);
  EXPECT_EQ(mw().run.cycle.cSum, 2.5e-3);
  Close();
  const std::vector<std::string> rewritten = SettingsLines();
  ASSERT_EQ(rewritten.size(), 546u);
  EXPECT_EQ(rewritten[473], "");
  EXPECT_EQ(rewritten[534], "7");
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenStaysAsItWas) {
  Start();
  mw().form.Edit_Server_IP.text = "10.5.5.5";
  Close();
  const std::string before = Bytes(Path("Settings.bin"));
  // Nothing can be created beside the file (as in a read-only directory).
  std::filesystem::create_directory(Path("Settings.bin.tmp"));
  Restart();
  EXPECT_TRUE(Messages().empty());
  mw().form.Edit_Server_IP.text = "10.6.6.6";
  Close();
  Close();
  EXPECT_EQ(Messages(), (std::vector<std::string>{kSettingsWriteFailed, kSettingsWriteFailed}));
  EXPECT_EQ(Bytes(Path("Settings.bin")), before);
  EXPECT_EQ(mw().form.Edit_Server_IP.text, "10.6.6.6");
  EXPECT_EQ(mw().form.Memo_Settings.Lines()[0], "10.6.6.6");  // the buffer keeps the new lines
}

TEST_F(SettingsTest, AResultsFileThatIsGoneIsReportedAndTheStartGoesOn) {
  Start();
  mw().run.rawFile.name = Path("gone-00000001.txt");
  mw().run.cycleFile.name = Path("gone-CLK.txt");
  Close();
  Restart();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "  Не удалось загрузить файл RAW Канала №1!",
                            "  Не удалось загрузить файл поцикловых результатов Канала №1!"}));
  EXPECT_TRUE(mw().form.MF.visible);
  // The analysis chart is redrawn all the same.
  EXPECT_TRUE(mw().timers[app::TimerId::kChrtAnTmr].enabled);
}

}  // namespace
}  // namespace rod::settings::test

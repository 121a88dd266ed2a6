// Operator scripts through the real executables: rod-run script and the window's
// rod --script (offscreen), against the virtual instrument.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/sim_process.h"
#include "support/shell_command.h"
#include "ui/form.h"

namespace rod {
namespace {

namespace fs = std::filesystem;

// The result of one command line: its exit code (-1 until set), its standard output split into
// lines, and its standard error as one string.
struct Outcome {
  int code = -1;
  std::vector<std::string> out;  // standard output, line by line
  std::string err;
};

class ScriptE2e : public ::testing::Test {
 protected:
  ScriptE2e() {
    // The folder name carries the process id and the test's name, so tests running at the same
    // time do not share files. The folder is removed both at the start and at the end.
    dir_ = fs::temp_directory_path() /
           ("rod_script_e2e_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ScriptE2e() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode writes the text's bytes as given, with no line-ending translation.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // The front ends that run scripts: rod-run, and the window when it is built.
  static std::vector<std::string> FrontEnds() {
    // Paths are single-quoted for the shell. The window joins only when the build gives its path,
    // so tests that compare both front ends skip without it.
    std::vector<std::string> tools = {"'" ROD_RUN_PATH "' script"};
    if (std::string(ROD_WINDOW_PATH) != "") tools.push_back("'" ROD_WINDOW_PATH "' --script");
    return tools;
  }

  // Runs the command line in the test's folder.
  Outcome Run(const std::string& commandLine) {
    const fs::path err = dir_ / "stderr.txt";
    // The command runs in the test's folder, so the relative script, program and results names
    // resolve there. The offscreen platform lets the window run without a display, and stderr goes
    // to a file that is read back afterwards.
    const std::string command = "cd '" + dir_.string() + "' && QT_QPA_PLATFORM=offscreen " +
                                commandLine + " 2>'" + err.string() + "'";
    Outcome o;
    testing::CommandLines run = testing::RunForLines(command);
    o.code = run.code;
    o.out = std::move(run.lines);
    std::ifstream in(err);
    o.err.assign(std::istreambuf_iterator<char>(in), {});
    return o;
  }

  static std::vector<std::string> WithoutGeometry(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Everything from the last " left=" on is dropped when a " height=" follows it, so window
    // layout cannot make the front ends differ. Lines without geometry pass through unchanged.
    for (std::string line : lines) {
      // The geometry keys are the last four of a control's first line.
      if (const auto at = line.rfind(" left=");
          at != std::string::npos && line.find(" height=", at) != std::string::npos)
        line.erase(at);
      out.push_back(line);
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(ScriptE2e, BadArgumentsAndMalformedLinesEndBeforeTheWindowStarts) {
  Write("bad.rod", "# the third line is wrong\npage 0\nklick B_Ch1Start\n");
  for (const std::string& tool : FrontEnds()) {
    // Exit code 2 marks a bad command line: no script, two scripts, or a script that cannot be
    // read, whose name must appear in stderr. Code 1 marks a script that fails to parse, reported
    // with the file and line of the bad command, and nothing reaches stdout.
    EXPECT_EQ(Run(tool).code, 2) << tool;
    EXPECT_EQ(Run(tool + " a.rod b.rod").code, 2) << tool;
    Outcome o = Run(tool + " missing.rod");
    EXPECT_EQ(o.code, 2) << tool;
    EXPECT_NE(o.err.find("missing.rod"), std::string::npos) << o.err;
    o = Run(tool + " bad.rod");
    EXPECT_EQ(o.code, 1) << tool;
    EXPECT_NE(o.err.find("bad.rod:3: unknown command \"klick\""), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty()) << tool;
  }
}

// Everything on the "Задачи" page: no live value of the instrument is shown there.
std::vector<std::string> TasksPageControls() {
  ui::Form form;
  const ui::FormDescription description = ui::DescribeForm(form, {});
  std::vector<std::string> names;
  for (const ui::FormEntry& e : description.Entries()) {
    const ui::FormEntry* up = &e;
    // Each entry's parent chain is followed through Find until it reaches "TabSheet" or an entry
    // whose parent is not found. The check against &e leaves TabSheet itself out.
    while (up && up->name != "TabSheet")
      up = description.Find(up->parent);
    if (up && up != &e) names.push_back(e.name);
  }
  return names;
}

TEST_F(ScriptE2e, BothFrontEndsRunTheSameScriptToTheSamePrintedState) {
  testing::SimProcess sim;
  // The simulator runs as a separate process, and its port is read back into the connect line.
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "liion"}));
  fs::copy_file(ROD_EXAMPLES "/liion-cycle.prg", dir_ / "p.prg");
  // The load button is clicked three times: with no answer, giving a cancelled dialog; with a
  // missing file, giving the failure message; and with p.prg. "2x5" through the digit filter
  // becomes "25".
  std::string script =
      "# before the link: the state the window starts in, once the display tick has run\n"
      "until Label_Ch1RAWFName text=\"Файл не выбран!\" 10000\n"
      "wait 300\n"
      "print all\n"
      "connect 127.0.0.1:" +
      std::to_string(sim.Port()) +
      "\n"
      "until B_PrgLoadCh1 enabled=1 10000\n"
      "page 0\n"
      "click B_PrgLoadCh1\n"
      "answer open nowhere.prg\n"
      "click B_PrgLoadCh1\n"
      "answer open p.prg\n"
      "click B_PrgLoadCh1\n"
      "type Edit_ObjName Элемент \"А-1\"\n"
      "type Edit_Ch1ClkSt 2x5\n"
      "select ComboB_TmFrmt 4\n"
      "check CheckB_Ch1ResF 1\n"
      "answer save r.txt\n"
      "click B_Ch1File\n"
      "until B_Ch1Start enabled=1 5000\n"
      "print LabelCh1Mode\n"
      "print B_Ch1Start\n";
  for (const std::string& name : TasksPageControls())
    script += "print " + name + "\n";
  script += "close\n";
  Write("same.rod", script);

  std::vector<std::vector<std::string>> outputs;
  for (const std::string& tool : FrontEnds()) {
    // Results and settings files left by the previous front end are removed first, so both runs
    // start from the same files.
    fs::remove(dir_ / "r-00000001.txt");
    fs::remove(dir_ / "r-CLK.txt");
    // Both start as on a first day: without the settings the other one left.
    fs::remove(dir_ / "Settings.bin");
    fs::remove(dir_ / "RunState.txt");
    const Outcome o = Run(tool + " same.rod");
    ASSERT_EQ(o.code, 0) << tool << "\n" << o.err;
    outputs.push_back(WithoutGeometry(o.out));
  }
  // The single-line checks run on the first output in every build. The line-by-line comparison
  // needs the window.
  const std::vector<std::string>& first = outputs[0];
  auto has = [&](const std::string& line) {
    return std::find(first.begin(), first.end(), line) != first.end();
  };
  EXPECT_TRUE(has(R"(Edit_ObjName text="Элемент \"А-1\"" enabled=1 visible=1 colour=0)"));
  EXPECT_TRUE(has(R"(Edit_Ch1ClkSt text="25" enabled=1 visible=1 colour=0)"));
  EXPECT_TRUE(has(R"(B_Ch1Start text="Пуск" enabled=1 visible=1)"));
  EXPECT_TRUE(has("dialog: Выбор файла для загрузки программы тестирования Объекта cancelled"));
  EXPECT_TRUE(has("message:   Файл программы тестирования не удалось открыть!"));
  EXPECT_TRUE(has(R"(Label_Ch1PrgFName text="p.prg" enabled=1 visible=1 colour=0)"));
  if (outputs.size() < 2) GTEST_SKIP() << "no window in this build";
  ASSERT_EQ(outputs[0].size(), outputs[1].size());
  for (std::size_t i = 0; i < outputs[0].size(); ++i)
    EXPECT_EQ(outputs[0][i], outputs[1][i]) << "line " << i + 1;
}

TEST_F(ScriptE2e, TheExampleRunsAWholeTestOnTheVirtualInstrument) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "liion", "--capacity-mah", "200", "--soc", "0.3",
                                       "--speed", "10000"}));
  std::ifstream in(ROD_EXAMPLES "/liion-test.rod");
  std::string script{std::istreambuf_iterator<char>(in), {}};
  // The example as it stands, but for the port, the program's folder and the results folder.
  const std::pair<std::string, std::string> changes[] = {
      {"127.0.0.1:15003", "127.0.0.1:" + std::to_string(sim.Port())},
      {"examples/liion-cycle.prg", ROD_EXAMPLES "/liion-cycle.prg"},
      {"/tmp/rod-example-liion.txt", "liion.txt"},
  };
  for (const auto& [from, to] : changes) {
    // Only the first occurrence of each string is replaced. A string that is not found fails the
    // test, so a change to the example cannot pass unnoticed.
    const auto at = script.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    script.replace(at, from.size(), to);
  }
  Write("example.rod", script);

  const Outcome o = Run("'" ROD_RUN_PATH "' script example.rod");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_FALSE(o.out.empty());
  // The cycle memo: its frame, then its lines; the test's three cycles and more are there.
  std::size_t memo = 0;
  // The memo's frame line is searched for from the top. Its lines= count must equal the number of
  // lines after it, so the memo's lines end the output, and the last one has index lines - 1.
  while (memo < o.out.size() && o.out[memo].rfind("Memo_Ch1ClkRz lines=", 0) != 0)
    ++memo;
  ASSERT_LT(memo, o.out.size());
  const std::size_t lines =
      std::stoul(o.out[memo].substr(std::string("Memo_Ch1ClkRz lines=").size()));
  EXPECT_GT(lines, 3u);
  EXPECT_EQ(o.out.size() - memo - 1, lines);
  EXPECT_EQ(o.out.back().rfind("Memo_Ch1ClkRz.line " + std::to_string(lines - 1) + " \"", 0), 0u);
  // The results name "liion.txt" gives the cycle file "liion-CLK.txt" and the raw file
  // "liion-00000001.txt" in the test's folder.
  EXPECT_TRUE(fs::exists(dir_ / "liion-CLK.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "liion-00000001.txt"));
}

TEST_F(ScriptE2e, BothFrontEndsPrintTheChartsOfAWholeTestAlike) {
  fs::copy_file(ROD_EXAMPLES "/liion-cycle.prg", dir_ / "p.prg");
  std::vector<std::vector<std::string>> outputs;
  for (const std::string& tool : FrontEnds()) {
    // Each front end gets its own freshly started simulator, so each run begins against a
    // simulator in the same starting state.
    testing::SimProcess sim;
    ASSERT_TRUE(sim.Start(ROD_SIM_PATH, {"--object", "liion", "--capacity-mah", "200", "--soc",
                                         "0.3", "--speed", "10000"}));
    // The script loads the program, chooses the results file, sets the chart ranges and analysis
    // options, and starts the test. It then waits up to 600000 ms for the raw-file label to return
    // to the text it shows before any file is chosen, and 2500 ms more, before printing both
    // charts.
    Write("charts.rod", "connect 127.0.0.1:" + std::to_string(sim.Port()) +
                            "\n"
                            "until B_PrgLoadCh1 enabled=1 10000\n"
                            "page 0\n"
                            "answer open p.prg\n"
                            "click B_PrgLoadCh1\n"
                            "type Edit_ObjName Cell\n"
                            "type Edit_Ch1ClkSt 2\n"
                            "check CheckB_Ch1ResF 1\n"
                            "answer save r.txt\n"
                            "click B_Ch1File\n"
                            "page 1\n"
                            "type EditChartCHDCHUMin 2.8\n"
                            "type EditChartCHDCHUMax 4.4\n"
                            "type EditChartCHDCHIMin -250\n"
                            "type EditChartCHDCHIMax 250\n"
                            "check CheckB_ChrtPnts 1\n"
                            "page 3\n"
                            "check RadioBAnLQ 1\n"
                            "check RadioBAnREFq 1\n"
                            "type Edit_AnEFq1 101\n"
                            "type Edit_AnEFq2 90\n"
                            "page 0\n"
                            "until B_Ch1Start enabled=1 5000\n"
                            "click B_Ch1Start\n"
                            "until Label_Ch1RAWFName text=\"Файл не выбран!\" 600000\n"
                            "wait 2500\n"
                            "print ChartCHDCH\n"
                            "print ChartAn\n"
                            "close\n");
    // Each front end starts as on a fresh installation: no settings, no results files.
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "p.prg" && e.path().filename() != "charts.rod")
        fs::remove_all(e.path());
    const Outcome o = Run(tool + " charts.rod");
    ASSERT_EQ(o.code, 0) << tool << "\n" << o.err;
    outputs.push_back(o.out);
  }
  const std::vector<std::string>& out = outputs[0];
  auto find = [&](const std::string& prefix) {
    return std::find_if(out.begin(), out.end(),
                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // The test has ended: the object's name has left the titles.
  ASSERT_NE(find("ChartCHDCH title=\"Графики U(t), I(t).\" background=0"), out.end());
  // The left axis keeps the typed 2.8 and 4.4. Its step 0.133333333 is 1.6 / 12, and grid 4210752
  // packs {64, 64, 64}.
  ASSERT_NE(find("ChartCHDCH.axis left title=\"Напряжение, В\" min=2.8 max=4.4 step=0.133333333 "
                 "minor=4 labels=1 grid=4210752"),
            out.end());
  ASSERT_NE(find("ChartCHDCH.series SrsL colour=65280 markers=1 count="), out.end());
  ASSERT_NE(find("ChartAn title=\"Графики анализа Q(N), EFq(N).\" background=0"), out.end());
  // The right axis shows the typed 90 and 101, with a step of 1.1, which is 11 / 10.
  ASSERT_NE(find("ChartAn.axis right title=\"EFq, %\" min=90 max=101 step=1.1 minor=4 labels=1"),
            out.end());
  // The series line must report a non-zero count, and a point at x 1 must follow it.
  const auto points = find("ChartAn.series SrsAnLCh1 colour=65280 markers=0 count=");
  ASSERT_NE(points, out.end());
  EXPECT_NE(*points, "ChartAn.series SrsAnLCh1 colour=65280 markers=0 count=0");
  EXPECT_NE(find("ChartAn.point SrsAnLCh1 1 "), out.end());
  if (outputs.size() < 2) GTEST_SKIP() << "no window in this build";
  ASSERT_EQ(outputs[0].size(), outputs[1].size());
  for (std::size_t i = 0; i < outputs[0].size(); ++i)
    EXPECT_EQ(outputs[0][i], outputs[1][i]) << "line " << i + 1;
}

}  // namespace
}  // namespace rod

// The operator's sequence at the start of a test over the real MainWindow on the virtual
// clock, with the virtual instrument in-process behind the fake socket; and the parser of the
// options that give it.

#include "script/operator_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/shell.h"
#include "device_link/command_frame.h"
#include "sim/instrument.h"
#include "support/fake_host.h"
#include "virtual_front_end.h"

namespace rod::script {
namespace {

namespace fs = std::filesystem;

// Each test starts from a started-up window and an empty temporary folder for results. Its options
// give an address, a port, the example program, a results file and an object name, and each test
// changes only what it checks.
class Sequence : public ::testing::Test {
 protected:
  Sequence() {
    app::StartUp(mw, app::SettingsFile::kIgnore);
    // The folder is removed first, so that files left by an earlier run cannot satisfy a test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    options.address = "192.0.2.7";
    options.port = 15003;
    options.program = std::string(ROD_EXAMPLES) + "/liion-cycle.prg";
    options.results = (dir_ / "cell.txt").string();
    options.object = "Ячейка 7";
  }

  void AttachInstrument() {
    instrument = std::make_unique<sim::Instrument>(sim::InstrumentConfig{});
    host.socket.AttachInstrument(*instrument, [this] { return front.loop.NowMs(); });
  }
  SequenceOutcome Run(bool start = true) {
    // The sequence takes the host's queues of open and save answers and a 5-second limit on its
    // waits; WaitsEndLateOrStopped checks the limit by reaching 5000 ms.
    SequenceParts parts{host.openAnswers, host.saveAnswers, std::chrono::seconds(5)};
    parts.start = start;
    parts.connecting = [this] { said.push_back("connecting"); };
    parts.started = [this] { said.push_back("started"); };
    // The two callbacks record the phases reached, so a test can tell a sequence that only
    // connected from one that also started.
    return RunOperatorSequence(mw, front, options, parts);
  }
  // The RunCommand of every CommandFrame sent, in order.
  std::vector<int> RunCommandsSent() const {
    std::vector<int> commands;
    // Only frames exactly kCommandFrameLength long count as command frames, and the byte at
    // kRunCommandOffset of each is its run command.
    for (const auto& bytes : host.socket.sent)
      if (bytes.size() == link::kCommandFrameLength)
        commands.push_back(bytes[link::kRunCommandOffset]);
    return commands;
  }

  // Removed after the MainWindow has closed its results files (members go in reverse order):
  // Windows does not remove a file that is still open.
  struct RemovedAtEnd {
    fs::path path;
    ~RemovedAtEnd() { fs::remove_all(path); }
  };
  // folder_ is declared first so that it is destroyed last, after mw. dir_ is only a reference to
  // its path.
  const RemovedAtEnd folder_{fs::temp_directory_path() / "rod_operator_sequence_test"};
  const fs::path& dir_ = folder_.path;
  testing::FakeHost host;
  app::MainWindow mw{host};
  std::vector<std::string> shown, said;
  testing::VirtualFrontEnd front{mw, shown};
  std::unique_ptr<sim::Instrument> instrument;
  OperatorOptions options;
};

TEST_F(Sequence, ConnectsLoadsSetsTheSavingControlsChoosesTheFileAndStarts) {
  AttachInstrument();
  options.cycleFile = true;
  options.clkRows = 1;
  options.timeFormat = 4;
  options.logSave = true;
  options.saveEvery = "10";
  options.rawPeriod = 3;
  options.cycles = "2";
  // Each option set here lands on one control. clkRows 1 and timeFormat 4 become those combo
  // boxes' item indexes, rawPeriod 3 becomes the RAW period index, and cycles "2" becomes the text
  // of Edit_Ch1ClkSt.
  ASSERT_EQ(Run(), SequenceOutcome::kStarted) << (shown.empty() ? "" : shown.back());
  EXPECT_EQ(said, (std::vector<std::string>{"connecting", "started"}));
  EXPECT_EQ(front.port, 15003);
  ASSERT_EQ(host.socket.opens.size(), 1u);
  EXPECT_EQ(host.socket.opens[0].address, "192.0.2.7");
  EXPECT_TRUE(mw.form.CheckBoxAutoConnect.checked);
  EXPECT_TRUE(host.openAnswers.empty());
  EXPECT_TRUE(host.saveAnswers.empty());

  const ui::Form& f = mw.form;
  EXPECT_EQ(f.Edit_ObjName.text, "Ячейка 7");
  EXPECT_TRUE(f.CheckB_Ch1ResF.checked);
  EXPECT_EQ(f.ComboBCLK.itemIndex, 1);
  EXPECT_EQ(f.ComboB_TmFrmt.itemIndex, 4);
  EXPECT_TRUE(f.CheckB_RSvLg.checked);
  EXPECT_EQ(f.ComboB_HdClk.Text(), "10");
  EXPECT_EQ(f.ComboB_Ch1RAWPrd.itemIndex, 3);
  EXPECT_EQ(f.Edit_Ch1ClkSt.text, "2");
  // The results file of "cell.txt" with its cycle file, and "Пуск" sent once.
  EXPECT_EQ(mw.run.rawFile.name, (dir_ / "cell-00000001.txt").string());
  EXPECT_FALSE(mw.run.cycleFile.name.empty());
  // Exactly one run command was sent, and it was the start.
  EXPECT_EQ(RunCommandsSent(), (std::vector<int>{link::kRunStart}));
}

TEST_F(Sequence, UnsetSavingControlsStayAsTheFormHasThemAndNoStartIsPressedUnlessAsked) {
  AttachInstrument();
  // Values put on the form before the run must survive, because the options leave these controls
  // unset.
  mw.form.ComboBCLK.itemIndex = 1;
  mw.form.CheckB_RSvLg.checked = true;
  options.results.clear();
  // With start false the sequence ends at kPrepared and only "connecting" is said. An empty
  // results option means no save dialog and no raw file.
  ASSERT_EQ(Run(false), SequenceOutcome::kPrepared);
  EXPECT_EQ(said, (std::vector<std::string>{"connecting"}));
  EXPECT_EQ(mw.form.ComboBCLK.itemIndex, 1);
  EXPECT_TRUE(mw.form.CheckB_RSvLg.checked);
  EXPECT_TRUE(mw.run.rawFile.name.empty());  // no results file asked for: no dialog
  EXPECT_TRUE(RunCommandsSent().empty());
}

TEST_F(Sequence, AProgramFileThatCannotBeOpenedEndsItBeforeTheResultsFile) {
  AttachInstrument();
  // The program is missing, so its failure message is the only thing shown. The sequence stops
  // before asking for a results file and leaves the save queue untouched.
  options.program = (dir_ / "missing.prg").string();
  EXPECT_EQ(Run(), SequenceOutcome::kFailed);
  EXPECT_EQ(
      shown,
      (std::vector<std::string>{"message:   Файл программы тестирования не удалось открыть!"}));
  EXPECT_EQ(host.saveAnswers.size(), 0u);
  EXPECT_TRUE(mw.run.rawFile.name.empty());
  EXPECT_TRUE(RunCommandsSent().empty());
}

TEST_F(Sequence, AnUnknownSaveEveryStopsWithTheControlsBeforeItSet) {
  AttachInstrument();
  options.clkRows = 1;
  options.saveEvery = "7";
  options.rawPeriod = 3;
  // clkRows has already taken effect while rawPeriod has not, so the unknown saveEvery stops the
  // setting of controls part way.
  EXPECT_EQ(Run(), SequenceOutcome::kUnknownSaveEvery);
  EXPECT_EQ(mw.form.ComboBCLK.itemIndex, 1);
  EXPECT_NE(mw.form.ComboB_Ch1RAWPrd.itemIndex, 3);
  EXPECT_TRUE(mw.run.rawFile.name.empty());
}

// Without an instrument the link never comes up. The wait runs out after at least 5000 virtual ms,
// and the program is never asked for.
TEST_F(Sequence, WaitsEndLateOrStopped) {
  // No instrument: never connected.
  EXPECT_EQ(Run(), SequenceOutcome::kNotIdle);
  EXPECT_GE(front.loop.NowMs(), 5000);
  EXPECT_TRUE(host.openAnswers.empty());  // the program was never asked for
}

TEST_F(Sequence, AWindowClosedWhileWaitingStopsIt) {
  front.closeAtMs = 1000;
  // The window closes at 1000 ms, during the first wait, which ends as stopped well before the
  // 5-second limit.
  EXPECT_EQ(Run(), SequenceOutcome::kStopped);
  EXPECT_LT(front.loop.NowMs(), 5000);
}

TEST_F(Sequence, AWrongEntryLeavesStartDisabled) {
  AttachInstrument();
  options.cycles = "0";
  // "0" cycles is an entry the form does not accept, so start stays disabled and no run command
  // goes out.
  EXPECT_EQ(Run(), SequenceOutcome::kStartNotEnabled);
  EXPECT_TRUE(RunCommandsSent().empty());
}

// The options: each takes its value; rod's window offers the common ones only.
TEST(OperatorOptions, ParseEachOptionOrSayWhyNot) {
  struct Case {
    std::vector<std::string> args;
    OptionSet set;
    OptionParse expected;
    std::string error;
  };
  const auto common = OptionSet::kCommon, saving = OptionSet::kWithSavingControls;
  // Each case parses from index 0 on its own. kNotOperatorOption leaves error empty, unlike kBad.
  // --cycle-file and --log-save belong only to the saving set, and --start to neither set.
  // --raw-period 16 is out of range even in the common set.
  const std::vector<Case> cases = {
      {{"--program"}, common, OptionParse::kBad, "--program needs a file"},
      {{"--raw-period", "16"}, common, OptionParse::kBad, "--raw-period is an index from 0 to 15"},
      {{"--raw-period", "x"}, saving, OptionParse::kBad, "--raw-period is an index from 0 to 15"},
      {{"--clk-rows", "row"}, saving, OptionParse::kBad, "--clk-rows is step or cycle"},
      {{"--time-format", "ms"}, saving, OptionParse::kBad, "--time-format is s, min, h, d or hms"},
      {{"--save-every"}, saving, OptionParse::kBad, "--save-every needs a number of cycles"},
      {{"--cycle-file"}, common, OptionParse::kNotOperatorOption, ""},
      {{"--log-save"}, common, OptionParse::kNotOperatorOption, ""},
      {{"--start"}, saving, OptionParse::kNotOperatorOption, ""},
      {{"--object", "Ячейка"}, common, OptionParse::kTaken, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    OperatorOptions o;
    std::string error;
    std::size_t i = 0;
    EXPECT_EQ(ParseOperatorOption(c.args, i, c.set, o, error), c.expected);
    EXPECT_EQ(error, c.error);
  }

  const std::vector<std::string> args = {
      "--cycle-file", "--clk-rows", "cycle", "--time-format", "hms", "--log-save", "--raw-period",
      "15",           "--cycles",   "12",    "--save-every",  "100"};
  OperatorOptions o;
  std::string error;
  // The loop's own ++i steps past each option. ParseOperatorOption must also move i onto the value
  // it consumed, or "cycle", "hms", "15" and the other values would be read as options and fail.
  for (std::size_t i = 0; i < args.size(); ++i)
    ASSERT_EQ(ParseOperatorOption(args, i, OptionSet::kWithSavingControls, o, error),
              OptionParse::kTaken)
        << args[i];
  // "cycle" sets clkRows to 1, and "hms" sets timeFormat to 4.
  EXPECT_EQ(o.cycleFile, true);
  EXPECT_EQ(o.clkRows, 1);
  EXPECT_EQ(o.timeFormat, 4);
  EXPECT_EQ(o.logSave, true);
  EXPECT_EQ(o.rawPeriod, 15);
  EXPECT_EQ(o.cycles, "12");
  EXPECT_EQ(o.saveEvery, "100");
}

TEST(OperatorOptions, TheAddressMayCarryAPort) {
  OperatorOptions o;
  std::string error;
  ASSERT_TRUE(ParseInstrumentAddress("10.0.0.2:15003", o, error));
  EXPECT_EQ(o.address, "10.0.0.2");
  EXPECT_EQ(o.port, 15003);
  ASSERT_TRUE(ParseInstrumentAddress("10.0.0.3", o, error));
  // An address without a port resets a port left from an earlier parse to 0.
  EXPECT_EQ(o.port, 0);
  // Port 0, a port above 65535, an empty address before the colon and an empty string are all
  // rejected with the same message.
  for (const char* bad : {"10.0.0.2:0", "10.0.0.2:70000", ":5003", ""}) {
    EXPECT_FALSE(ParseInstrumentAddress(bad, o, error)) << bad;
    EXPECT_EQ(error, "the address is ADDRESS or ADDRESS:PORT");
  }
}

}  // namespace
}  // namespace rod::script

// The interpreter over the real MainWindow on the virtual clock, with the virtual instrument
// in-process behind the fake socket.

#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/shell.h"
#include "sim/instrument.h"
#include "support/fake_host.h"
#include "test_program/program_file.h"
#include "virtual_front_end.h"

namespace rod::script {
namespace {

// Each test gets a fresh window, started with its settings file ignored and activated once through
// the front end. The window and the virtual clock then carry over between Run calls in the same
// test, so a second script continues from where the first left the form.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    app::StartUp(mw, app::SettingsFile::kIgnore);
    front.Event(&app::FormActivate);
  }
  int Run(const std::string& text) {
    const ParseResult parsed = ParseScript(text);
    // An errorLine of 0 is the parser's sign of success; a non-zero one fails the test with the
    // parser's message.
    EXPECT_EQ(parsed.errorLine, 0) << parsed.error;
    // "t.rod" is the prefix of every error, as in "t.rod:2: ...". Run returns 0 when every line
    // succeeded and 1 when one failed, as the tests below check.
    Interpreter interpreter(
        mw, host, front, [this](const std::string& s) { out.push_back(s); },
        [this](const std::string& s) { err.push_back(s); }, "t.rod");
    return interpreter.Run(parsed.commands);
  }
  // The virtual instrument, idle with an empty memory, answers at any address.
  void AttachInstrument() {
    instrument = std::make_unique<sim::Instrument>(sim::InstrumentConfig{});
    // The instrument reads the front end's virtual clock, so its timing moves only as the script
    // waits, never with wall time.
    fake.socket.AttachInstrument(*instrument, [this] { return front.loop.NowMs(); });
  }
  // The lines printed for a control, first lines only.
  std::vector<std::string> FirstLinesOf(const std::string& name) const {
    std::vector<std::string> lines;
    // The trailing space in the prefix test keeps out the "name.line" lines a memo prints after
    // its frame, and any longer control name that starts with this one.
    for (const auto& l : out)
      if (l.rfind(name + " ", 0) == 0) lines.push_back(l);
    return lines;
  }

  // Members are built in declaration order. out must exist before host captures it, host before
  // mw, and mw before front.
  testing::FakeHost fake;
  std::vector<std::string> out, err;
  ScriptHost host{fake, [this](const std::string& s) { out.push_back(s); }};
  app::MainWindow mw{host};
  testing::VirtualFrontEnd front{mw, out};
  std::unique_ptr<sim::Instrument> instrument;
};

// Connect without a port and wait up to 5000 ms for the load button to become enabled. Then select
// page 0, where the edited controls lie.
const char* kConnected =
    "connect 192.0.2.7\n"
    "until B_PrgLoadCh1 enabled=1 5000\n"
    "page 0\n";

TEST_F(ScriptRun, TypeAppliesTheKeyFilterAndTheLimitWhileSetTakesTheTextAsAFileWould) {
  AttachInstrument();
  ASSERT_EQ(Run(std::string(kConnected) +
                "type Edit_Ch1ClkSt 1a2b3\n"
                "print Edit_Ch1ClkSt\n"
                "type Edit_Ch1ClkSt 123456789\n"  // at most 8 characters
                "print Edit_Ch1ClkSt\n"
                "type Edit_Ch1ClkSt xyz\n"  // nothing gets through: the text stays
                "print Edit_Ch1ClkSt\n"
                "set Edit_Ch1ClkSt 3b\n"
                "print Edit_Ch1ClkSt\n"
                // The display tick finds the wrong entry and turns it red.
                "until Edit_Ch1ClkSt colour=255 1000\n"),
            0)
      << (err.empty() ? "" : err[0]);
  // Four prints give four first lines. "1a2b3" through the digit filter becomes "123", and nine
  // digits are cut to the limit of 8. "xyz" leaves "12345678" in place, and set puts "3b" in
  // without filtering.
  const auto lines = FirstLinesOf("Edit_Ch1ClkSt");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Edit_Ch1ClkSt text=\"123\" enabled=1 visible=1 colour=0 ", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind("Edit_Ch1ClkSt text=\"12345678\" ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Edit_Ch1ClkSt text=\"12345678\" ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("Edit_Ch1ClkSt text=\"3b\" ", 0), 0u) << lines[3];
  ASSERT_EQ(fake.socket.opens.size(), 1u);
  EXPECT_EQ(fake.socket.opens[0].address, "192.0.2.7");
  // A connect without ":PORT" leaves the front end's port at 0.
  EXPECT_EQ(front.port, 0);
}

TEST_F(ScriptRun, ConnectTypesTheAddressAndAPortGoesToTheFrontEnd) {
  ASSERT_EQ(Run("connect 192.0.2.9:15003\nprint Edit_Server_IP\n"), 0);
  EXPECT_EQ(front.port, 15003);
  ASSERT_EQ(fake.socket.opens.size(), 1u);
  EXPECT_EQ(fake.socket.opens[0].address, "192.0.2.9");
  EXPECT_EQ(out.at(0).rfind("Edit_Server_IP text=\"192.0.2.9\" ", 0), 0u) << out[0];
}

TEST_F(ScriptRun, MessagesAndDialogsArePrintedInTheOrderTheyAppear) {
  AttachInstrument();
  ASSERT_EQ(Run(std::string(kConnected) +
                "click B_PrgLoadCh1\n"
                "answer open /no/such/folder/p.prg\n"
                "click B_PrgLoadCh1\n"
                "answer save\n"
                "click B_PrgSaveCh1\n"  // cancelled by its answer: nothing printed
                "click B_PrgSaveCh1\n"),
            0)
      << (err.empty() ? "" : err[0]);
  // Only the two unanswered clicks print a "dialog: ... cancelled" line. The open answer naming a
  // missing file prints the failure message instead, and the save answer without a name cancels
  // without printing anything.
  const std::vector<std::string> expected = {
      "dialog: Выбор файла для загрузки программы тестирования Объекта cancelled",
      std::string("message: ") + program::kProgramOpenFailed,
      "dialog: Выбор файла для сохранения программы тестирования Объекта cancelled",
  };
  EXPECT_EQ(out, expected);
}

TEST_F(ScriptRun, ColourAnswersAreTakenInOrderAndAnUnansweredDialogIsCancelled) {
  ASSERT_EQ(Run("answer colour 0xFF\nanswer colour cancel\n"), 0);
  // 0xFF is taken as ui::kRed, the same value that a red font prints as colour=255.
  EXPECT_EQ(mw.host.ColourDialog(ui::kWhite), ui::kRed);
  // The queued cancel returns nullopt silently. Once the queue is empty a dialog is still
  // cancelled, but then it says so on out.
  EXPECT_EQ(mw.host.ColourDialog(ui::kWhite), std::nullopt);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(mw.host.ColourDialog(ui::kWhite), std::nullopt);
  EXPECT_EQ(out, std::vector<std::string>{"dialog: Цвет cancelled"});
}

TEST_F(ScriptRun, ALineTheOperatorCouldNotDoFailsTheScriptWithItsLineNumber) {
  AttachInstrument();  // connected and idle: the program and results controls are enabled
  // The connected state reached here holds for every case below, since they all reuse this window.
  ASSERT_EQ(Run(kConnected), 0);
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"click Nope", "no control \"Nope\""},
      {"click B_Ch1Start", "\"B_Ch1Start\" is disabled"},
      {"type Edit_ObjName x", "lies on page \"TabSheet\", which is not the selected page"},
      {"type BConnect x", "is not an edit"},
      {"select Edit_Server_IP 0", "is not a list"},
      {"select ComboBdU 2", "has no item 2"},
      {"check BConnect 1", "neither a check box nor a radio button"},
      {"click CheckBoxAutoConnect", "neither a button nor a colour panel"},
      {"until LabelCh1Mode checked=1", "has no property \"checked\""},
      {"print Nope", "no control"},
      {"page 5", "no page 5"},
  };
  for (const Case& c : cases) {
    err.clear();
    out.clear();
    EXPECT_EQ(Run(std::string("page 4\n") + c.line + "\nprint LabelCh1Mode\n"), 1) << c.line;
    ASSERT_EQ(err.size(), 1u) << c.line;
    EXPECT_EQ(err[0].rfind("t.rod:2: ", 0), 0u) << err[0];
    EXPECT_NE(err[0].find(c.why), std::string::npos) << err[0];
    EXPECT_TRUE(out.empty()) << c.line << ": the line after the failed one ran";
  }
}

TEST_F(ScriptRun, UntilTimesOutWithTheValueItLastSaw) {
  EXPECT_EQ(Run("\n\nuntil LabelCh1Mode text=\"Заряд\" 300\n"), 1);
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(err[0].rfind("t.rod:3: until timed out after 300 ms: LabelCh1Mode text=\"", 0), 0u)
      << err[0];
  EXPECT_GE(front.loop.NowMs(), 300);
}

TEST_F(ScriptRun, AWindowClosedDuringAWaitEndsTheScriptAsSuch) {
  front.closeAtMs = 100;
  EXPECT_EQ(Run("wait 50\nuntil LabelCh1Mode text=\"x\" 1000\nprint MF\n"), 1);
  EXPECT_EQ(err, std::vector<std::string>{"t.rod:2: the window was closed"});
  EXPECT_TRUE(out.empty());
}

TEST_F(ScriptRun, WaitLetsTheTimersRun) {
  ASSERT_EQ(Run("wait 1200\n"), 0);
  // A wait moves the virtual clock forward by exactly its argument.
  EXPECT_EQ(front.loop.NowMs(), 1200);
  // The watchdog's first tick declared the link lost and the reconnection timer runs.
  EXPECT_TRUE(mw.timers[app::TimerId::kTimerConnect].enabled);
}

TEST_F(ScriptRun, CheckTicksBoxesAndChoosesOneRadioButtonOfItsGroup) {
  AttachInstrument();
  // The two radio buttons added under GroupBoxTCP form a group. first starts checked, so choosing
  // second must clear it.
  ui::RadioButton first, second;
  first.checked = true;
  mw.description.Add(ui::FormEntry{"RadioFirst", "GroupBoxTCP", &first});
  mw.description.Add(ui::FormEntry{"RadioSecond", "GroupBoxTCP", &second});
  EXPECT_EQ(Run("page 4\n"
                "set Edit_Server_IP 192.0.2.7\n"
                "check CheckBoxAutoConnect 1\n"  // its handler reconnects by itself
                "until B_PrgLoadCh1 enabled=1 5000\n"
                "check RadioSecond 1\n"
                "check RadioSecond 0\n"),
            1);
  EXPECT_TRUE(mw.form.CheckBoxAutoConnect.checked);
  EXPECT_FALSE(first.checked);
  EXPECT_TRUE(second.checked);
  ASSERT_EQ(err.size(), 1u);
  EXPECT_EQ(err[0].rfind("t.rod:6: ", 0), 0u) << err[0];
}

TEST_F(ScriptRun, SelectAndPageRunTheirChangeHandlers) {
  AttachInstrument();
  ASSERT_EQ(Run(kConnected), 0);
  // page 1, then page 3, makes GroupB_RawView visible and then hidden through the page change
  // handler. select -1 clears the combo box's selection and with it its text.
  ASSERT_EQ(Run("page 1\nprint GroupB_RawView\npage 3\nprint GroupB_RawView\nprint PageControl\n"
                "page 4\nselect ComboBdU -1\nprint ComboBdU\n"),
            0);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NE(out[0].find(" visible=1 "), std::string::npos) << out[0];
  EXPECT_NE(out[1].find(" visible=0 "), std::string::npos) << out[1];
  EXPECT_EQ(out[2].rfind("PageControl index=3 ", 0), 0u) << out[2];
  EXPECT_EQ(out[3].rfind("ComboBdU text=\"\" index=-1 ", 0), 0u) << out[3];
}

TEST_F(ScriptRun, PrintAllFollowsTheFormDescriptionAndCloseEndsTheScript) {
  mw.form.Memo_Ch1ClkRz.Append("cycle 1");
  // close ends the script with 0, and the "page 1" after it never runs.
  ASSERT_EQ(Run("print all\nclose\npage 1\n"), 0);
  std::vector<std::string> names;
  // A line whose first word has a dot belongs to a control printed before it. The remaining first
  // words must list the description's entries in the description's own order.
  for (const auto& line : out) {
    const std::string first = line.substr(0, line.find(' '));
    if (first.find('.') != std::string::npos) continue;  // memo lines, chart axes and series
    names.push_back(first);
  }
  std::vector<std::string> expected;
  for (const auto& e : mw.description.Entries())
    expected.push_back(e.name);
  EXPECT_EQ(names, expected);
  EXPECT_NE(std::find(out.begin(), out.end(), "Memo_Ch1ClkRz.line 0 \"cycle 1\""), out.end());
  EXPECT_EQ(mw.form.PageControl.activePage, ui::kPageAnalysis);  // "page 1" never ran
}

TEST_F(ScriptRun, TheMainWindowPrintsAsMF) {
  // A timeout of 0 passes when the condition already holds. Asking MF for checked, a key its
  // printed line does not have, fails the script.
  ASSERT_EQ(Run("print MF\nuntil MF visible=1 0\n"), 0);
  EXPECT_EQ(out, std::vector<std::string>{"MF text=\"АНАЛИЗАТОР ХИМИЧЕСКИХ ИСТОЧНИКОВ ТОКА\" "
                                          "visible=1 left=0 top=0 width=880 height=621"});
  EXPECT_EQ(Run("until MF checked=1 0\n"), 1);
}

}  // namespace
}  // namespace rod::script

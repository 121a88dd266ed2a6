/*
 * Tests the script parser: every command word with its arguments, the until command's KEY=VALUE
 * and optional time limit, and colour answers in decimal or hex. It also covers skipped comments,
 * blank lines and the line numbering across them, and the line reported for a malformed command.
 * Most checks go through One, which demands exactly one command and no error from a one-line
 * script; ParseResult signals success with errorLine 0.
 */
#include "script/script_parser.h"

#include <gtest/gtest.h>

namespace rod::script {
namespace {

// Fails the test unless the line parses to exactly one command; returns a default Command when
// none came, so callers can still read fields without indexing an empty vector.
Command One(const std::string& line) {
  const ParseResult r = ParseScript(line);
  EXPECT_EQ(r.errorLine, 0) << line << ": " << r.error;
  EXPECT_EQ(r.commands.size(), 1u) << line;
  return r.commands.empty() ? Command{} : r.commands[0];
}

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
  struct Case {
    const char* line;
    CommandKind kind;
    const char* name;
    const char* text;
    std::int64_t number;
  };
  const Case cases[] = {
      // TEXT is everything after one blank: blanks inside and at the end stay.
      {"type Edit_ObjName Li-ion  200 ", CommandKind::kType, "Edit_ObjName", "Li-ion  200 ", 0},
      {"type Edit_ObjName", CommandKind::kType, "Edit_ObjName", "", 0},
      {"set Edit_ObjName ", CommandKind::kSet, "Edit_ObjName", "", 0},
      {"select ComboBCLK -1", CommandKind::kSelect, "ComboBCLK", "", -1},
      {"select ComboBCLK 1", CommandKind::kSelect, "ComboBCLK", "", 1},
      {"check CheckB_RSvLg 1", CommandKind::kCheck, "CheckB_RSvLg", "", 1},
      {"click B_Ch1Start", CommandKind::kClick, "B_Ch1Start", "", 0},
      {"page 2", CommandKind::kPage, "", "", 2},
      {"answer open /tmp/a b.prg", CommandKind::kAnswerOpen, "", "/tmp/a b.prg", 0},
      {"answer open", CommandKind::kAnswerOpen, "", "", 0},
      {"answer save r.txt", CommandKind::kAnswerSave, "", "r.txt", 0},
      {"connect 192.0.2.7", CommandKind::kConnect, "", "192.0.2.7", 0},
      {"connect 127.0.0.1:15003", CommandKind::kConnect, "", "127.0.0.1", 15003},
      {"wait 250", CommandKind::kWait, "", "", 250},
      {"print LabelCh1Mode", CommandKind::kPrint, "LabelCh1Mode", "", 0},
      {"print all", CommandKind::kPrintAll, "all", "", 0},
      {"close", CommandKind::kClose, "", "", 0},
  };
  for (const Case& c : cases) {
    const Command got = One(c.line);
    EXPECT_EQ(got.kind, c.kind) << c.line;
    EXPECT_EQ(got.name, c.name) << c.line;
    EXPECT_EQ(got.text, c.text) << c.line;
    EXPECT_EQ(got.number, c.number) << c.line;
  }
}

TEST(ScriptParser, UntilTakesAPrintedValueQuotesAndEscapesIncludedAndAnOptionalLimit) {
  // The value keeps its quotes and backslash escapes as written; the trailing 1500 is the limit in
  // number.
  Command c = One(R"(until LabelCh1Mode text="Ожидание \"команды\" 5" 1500)");
  EXPECT_EQ(c.kind, CommandKind::kUntil);
  EXPECT_EQ(c.name, "LabelCh1Mode");
  EXPECT_EQ(c.key, "text");
  EXPECT_EQ(c.text, R"("Ожидание \"команды\" 5")");
  EXPECT_EQ(c.number, 1500);

  c = One("until B_Ch1Start enabled=1");
  EXPECT_EQ(c.key, "enabled");
  EXPECT_EQ(c.text, "1");
  // With no limit given, number falls back to kDefaultUntilMs.
  EXPECT_EQ(c.number, kDefaultUntilMs);

  c = One(R"(until Edit_ObjName text="")");
  EXPECT_EQ(c.text, R"("")");
}

TEST(ScriptParser, AnswersColourValuesInDecimalOrHexOrCancels) {
  EXPECT_EQ(One("answer colour 255").colour, (ui::Colour{255, 0, 0}));
  // Colours read as 0x00BBGGRR: 0x00FF8000 gives red 0, green 0x80, blue 0xFF, and decimal 255 is
  // pure red.
  EXPECT_EQ(One("answer colour 0x00FF8000").colour, (ui::Colour{0, 0x80, 0xFF}));
  EXPECT_EQ(One("answer colour cancel").colour, std::nullopt);
  EXPECT_EQ(ColourValue(ui::Colour{0x12, 0x34, 0x56}), 0x563412u);
  // Rejected: empty, bare prefix, anything above 24 bits (16777216 is 0x1000000), signs, trailing
  // letters and names.
  for (const char* bad : {"", "0x", "16777216", "0x1000000", "-1", "12a", "red"})
    EXPECT_EQ(ParseColourValue(bad), std::nullopt) << bad;
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndCountsLinesAcrossThem) {
  const ParseResult r = ParseScript("\xEF\xBB\xBF# a comment\r\n\r\n   \n  page 1\r\nclose");
  ASSERT_EQ(r.errorLine, 0) << r.error;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].line, 4);
  EXPECT_EQ(r.commands[0].number, 1);
  EXPECT_EQ(r.commands[1].line, 5);
  // A byte-order mark before the first command.
  EXPECT_EQ(One("\xEF\xBB\xBFpage 3").number, 3);
}

TEST(ScriptParser, AMalformedLineIsReportedWithItsNumber) {
  const char* bad[] = {
      "press B_Ch1Start",         // no such command
      "select ComboBCLK",         // no index
      "select ComboBCLK x",       //
      "select ComboBCLK -2",      //
      "check CheckB_RSvLg 2",     // 0 or 1 only
      "click",                    // no control
      "click B_Ch1Start now",     // one control only
      "page -1",                  //
      "wait 1s",                  //
      "answer colour blue",       //
      "answer folder /tmp",       //
      "connect 127.0.0.1:70000",  //
      "connect",                  //
      "until B_Ch1Start",         // no KEY=VALUE
      "until B_Ch1Start enabled=1 soon",
      R"(until LabelCh1Mode text="open)",  // no closing quote
      "close now",
      "type",
  };
  for (const char* line : bad) {
    const ParseResult r = ParseScript(std::string("page 0\n# fine so far\n") + line + "\nclose\n");
    EXPECT_EQ(r.errorLine, 3) << line;
    EXPECT_FALSE(r.error.empty()) << line;
  }
}

}  // namespace
}  // namespace rod::script

// The --on-event command split as a POSIX shell splits words, with nothing expanded, and
// refused where only a shell could do what it says.

#include <gtest/gtest.h>

#include "alerts/command_line.h"
#include "alerts/on_event_option.h"

namespace rod::alerts {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsAsAShellWouldWithoutExpanding) {
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      {"notify-send", {"notify-send"}},
      {"  a \t b\nc  ", {"a", "b", "c"}},
      {"sh -c 'echo \"$ROD_TEXT\" | mail -s ROD lab@example.org'",
       {"sh", "-c", "echo \"$ROD_TEXT\" | mail -s ROD lab@example.org"}},
      {"a\"b c\"'d e'f", {"ab cd ef"}},     // quoted parts join their word
      {"a '' \"\" b", {"a", "", "", "b"}},  // empty quotes are empty arguments
      {"a\\ b\\'c\\\"d", {"a b'c\"d"}},     // backslash keeps the next character
      {"a\\\nb", {"ab"}},                   // backslash-newline joins lines
      {"\"\\\"\\\\\\a\"", {"\"\\\\a"}},     // in "": \" and \\ escape, \a stays
      {"'\\' x", {"\\", "x"}},              // in '': a backslash is literal
      {"'$HOME|;&' \\$ \\|", {"$HOME|;&", "$", "|"}},
      {"~/bin/alert *.txt a=b", {"~/bin/alert", "*.txt", "a=b"}},  // no tilde, glob or assign
      {"записать 'Объект №1'", {"записать", "Объект №1"}},
  };
  for (const auto& c : cases) {
    const SplitCommand split = SplitCommandLine(c.text);
    EXPECT_EQ(split.error, "") << c.text;
    EXPECT_EQ(split.words, c.words) << c.text;
  }
}

TEST(SplitCommandLine, RefusesWhatCannotRunAsWritten) {
  const struct {
    const char* text;
    const char* error;  // the start of the reason
  } cases[] = {
      {"", "the command is empty"},
      {" \t\n", "the command is empty"},
      {"''", "the command's program name is empty"},
      {"'' x", "the command's program name is empty"},
      {"echo 'open", "a single quote is not closed"},
      {"echo \"open", "a double quote is not closed"},
      {"echo \"a\\\"", "a double quote is not closed"},
      {"echo a\\", "the command ends with a lone backslash"},
      {"echo $ROD_TEXT", "'$' would be expanded by a shell"},
      {"echo \"$ROD_TEXT\"", "'$' would be expanded by a shell"},
      {"echo `date`", "'`' would be expanded by a shell"},
      {"echo a | mail", "'|' is an operator of a shell"},
      {"echo a > f", "'>' is an operator of a shell"},
      {"a; b", "';' is an operator of a shell"},
      {"a & ", "'&' is an operator of a shell"},
  };
  for (const auto& c : cases) {
    const SplitCommand split = SplitCommandLine(c.text);
    EXPECT_TRUE(split.words.empty()) << c.text;
    EXPECT_EQ(split.error.rfind(c.error, 0), 0u) << c.text << ": " << split.error;
  }
}

TEST(OnEventOption, IsTakenOutOfTheArgumentsAndSplit) {
  Words args = {"127.0.0.1", "--on-event", "notify-send 'ROD'", "--quiet"};
  OnEventOption o = TakeOnEventOption(args);
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.command, (Words{"notify-send", "ROD"}));
  EXPECT_EQ(args, (Words{"127.0.0.1", "--quiet"}));

  args = {"--quiet"};
  o = TakeOnEventOption(args);
  EXPECT_TRUE(o.command.empty());
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(args, Words{"--quiet"});

  const struct {
    Words args;
    const char* error;
  } bad[] = {
      {{"--on-event"}, "--on-event needs a command"},
      {{"--on-event", "a", "--on-event", "b"}, "--on-event is given once"},
      {{"--on-event", "echo 'x"}, "--on-event: a single quote is not closed"},
  };
  for (const auto& b : bad) {
    Words a = b.args;
    o = TakeOnEventOption(a);
    EXPECT_EQ(o.error, b.error);
    EXPECT_TRUE(o.command.empty());
  }
}

}  // namespace
}  // namespace rod::alerts

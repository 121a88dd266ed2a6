#pragma once
// Operator scripts as text: one command a line, checked for form before anything runs, so a
// typo on the last line is found before the first line acts on the instrument.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace rod::script {

// Takes one line of a script's output (the printed state, or why a line failed).
using LinePrinter = std::function<void(const std::string&)>;

enum class CommandKind {
  kType,          // type NAME TEXT
  kSet,           // set NAME TEXT
  kSelect,        // select NAME INDEX
  kCheck,         // check NAME 0|1
  kClick,         // click NAME
  kPage,          // page INDEX
  kAnswerOpen,    // answer open [PATH]
  kAnswerSave,    // answer save [PATH]
  kAnswerColour,  // answer colour VALUE|cancel
  kConnect,       // connect ADDRESS[:PORT]
  kWait,          // wait MS
  kUntil,         // until NAME KEY=VALUE [MS]
  kPrint,         // print NAME
  kPrintAll,      // print all
  kClose,         // close
};

inline constexpr std::int64_t kDefaultUntilMs = 60000;

struct Command {
  CommandKind kind = CommandKind::kClose;
  int line = 0;                      // 1-based line number in the script
  std::string name;                  // the control (type, set, select, check, click, until, print)
  std::string text;                  // TEXT, PATH, ADDRESS, or the VALUE of until (as printed)
  std::string key;                   // the KEY of until
  std::int64_t number = 0;           // INDEX, 0|1, MS, or the port of connect (0: the instrument's)
  std::optional<ui::Colour> colour;  // answer colour: nothing means cancel
};

struct ParseResult {
  std::vector<Command> commands;
  int errorLine = 0;  // 0: the whole script is well formed
  std::string error;
};

// Blank lines and lines starting with "#" are skipped; a CR before the line end and a
// byte-order mark at the start are dropped.
ParseResult ParseScript(std::string_view text);

// A colour value 0x00BBGGRR, decimal or "0x" hex, as the printed state shows colours.
std::optional<ui::Colour> ParseColourValue(std::string_view text);
std::uint32_t ColourValue(ui::Colour c);

}  // namespace rod::script

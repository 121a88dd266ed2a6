/*
 * Turns script text into Commands line by line. ParseScript drops a byte-order mark, trailing CRs,
 * and blank or comment lines, then hands each remaining line, with leading blanks removed, to a
 * fresh LineParser. The parser splits off the verb at the first space and checks the arguments
 * that verb needs, filling one Command. The first bad line stops parsing and is reported by its
 * 1-based number. ParseColourValue and ColourValue convert in both directions between colours and
 * the 0x00BBGGRR integer.
 */
#include "script/script_parser.h"

#include <charconv>

#include "base/number_text.h"
#include "platform/redirecting_socket.h"

namespace rod::script {

namespace {

// Only a single space separates words; tabs and repeated spaces stay in rest.
struct Words {
  std::string_view head;  // up to the first blank
  std::string_view rest;  // after that one blank (may be empty, may hold blanks)
  bool hasRest = false;
};

Words Split(std::string_view s) {
  const auto blank = s.find(' ');
  // hasRest tells "close" apart from "close ", since both give an empty rest.
  if (blank == std::string_view::npos) return {s, {}, false};
  return {s.substr(0, blank), s.substr(blank + 1), true};
}

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// A whole decimal integer, nothing around it.
std::optional<std::int64_t> Integer(std::string_view s) {
  // Any blank fails, so neither "5 6" nor " 5" is accepted.
  if (s.empty() || s.find(' ') != std::string_view::npos) return std::nullopt;
  return ParseInteger(s);
}

class LineParser {
 public:
  // Only the line number is set up front; each verb sets the kind and its own fields.
  LineParser(std::string_view line, int number) : line_(line) { c_.line = number; }

  // The command, or nothing with `error` set.
  std::optional<Command> Parse(std::string& error) {
    const Words w = Split(line_);
    const std::string_view verb = w.head;
    std::string_view args = w.rest;
    if (verb == "type" || verb == "set") {
      c_.kind = verb == "type" ? CommandKind::kType : CommandKind::kSet;
      // TEXT is everything after the name, blanks included; "set A" gives an empty text.
      return NameAndText(args, error);
    }
    if (verb == "select" || verb == "check") {
      c_.kind = verb == "select" ? CommandKind::kSelect : CommandKind::kCheck;
      const Words a = Split(args);
      const auto n = Integer(a.rest);
      // An empty name comes from a doubled space: "select  3" splits into head "" and rest "3".
      if (a.head.empty() || !n) return Fail(error, std::string(verb) + " NAME needs a number");
      if (verb == "check" && *n != 0 && *n != 1) return Fail(error, "check NAME takes 0 or 1");
      if (verb == "select" && *n < -1) return Fail(error, "select NAME takes -1 or an item index");
      c_.name = a.head;
      c_.number = *n;
      return c_;
    }
    if (verb == "click" || verb == "print") {
      if (args.empty() || args.find(' ') != std::string_view::npos)
        return Fail(error, std::string(verb) + " takes one control name");
      c_.kind = verb == "click" ? CommandKind::kClick : CommandKind::kPrint;
      // "print all" gets its own kind, while name is still set to "all".
      if (verb == "print" && args == "all") c_.kind = CommandKind::kPrintAll;
      c_.name = args;
      return c_;
    }
    if (verb == "page" || verb == "wait") {
      c_.kind = verb == "page" ? CommandKind::kPage : CommandKind::kWait;
      const auto n = Integer(args);
      if (!n || *n < 0) return Fail(error, std::string(verb) + " takes a number from 0");
      c_.number = *n;
      return c_;
    }
    if (verb == "answer") return Answer(args, error);
    if (verb == "connect") {
      c_.kind = CommandKind::kConnect;
      std::uint16_t port = 0;
      // The address goes into text and the port into number.
      if (args.find(' ') != std::string_view::npos ||
          !platform::SplitAddress(std::string(args), c_.text, port))
        return Fail(error, "connect takes ADDRESS or ADDRESS:PORT");
      c_.number = port;
      return c_;
    }
    if (verb == "until") return Until(args, error);
    if (verb == "close") {
      // "close" followed only by blanks or tabs is accepted; any other text fails.
      if (w.hasRest && !IsBlank(args)) return Fail(error, "close takes nothing");
      c_.kind = CommandKind::kClose;
      return c_;
    }
    return Fail(error, "unknown command \"" + std::string(verb) + "\"");
  }

 private:
  std::optional<Command> Fail(std::string& error, std::string text) {
    error = std::move(text);
    return std::nullopt;
  }

  std::optional<Command> NameAndText(std::string_view args, std::string& error) {
    const Words a = Split(args);
    if (a.head.empty()) return Fail(error, "a control name is missing");
    c_.name = a.head;
    c_.text = a.rest;
    return c_;
  }

  std::optional<Command> Answer(std::string_view args, std::string& error) {
    const Words a = Split(args);
    if (a.head == "open" || a.head == "save") {
      c_.kind = a.head == "open" ? CommandKind::kAnswerOpen : CommandKind::kAnswerSave;
      c_.text = a.rest;  // empty: cancel
      return c_;
    }
    if (a.head == "colour") {
      c_.kind = CommandKind::kAnswerColour;
      // For cancel, colour stays nullopt, which the Command reads as cancel.
      if (a.rest == "cancel") return c_;
      c_.colour = ParseColourValue(a.rest);
      if (!c_.colour) return Fail(error, "answer colour takes a colour value or cancel");
      return c_;
    }
    return Fail(error, "answer takes open, save or colour");
  }

  std::optional<Command> Until(std::string_view args, std::string& error) {
    c_.kind = CommandKind::kUntil;
    // The default timeout is kept unless an MS argument follows.
    c_.number = kDefaultUntilMs;
    const Words a = Split(args);
    const auto eq = a.rest.find('=');
    // KEY must be non-empty and free of blanks; "until L text=" passes with an empty VALUE.
    if (a.head.empty() || eq == std::string_view::npos || eq == 0 ||
        a.rest.substr(0, eq).find(' ') != std::string_view::npos)
      return Fail(error, "until takes NAME KEY=VALUE [MS]");
    c_.name = a.head;
    c_.key = a.rest.substr(0, eq);
    std::string_view value = a.rest.substr(eq + 1);
    std::size_t end = 0;
    // A backslash skips the next character, so \" does not end the text; the quotes and escapes
    // stay in text so it can be compared with the printed value.
    if (!value.empty() && value[0] == '"') {
      // A printed text: up to its closing quote, escapes included.
      end = 1;
      while (end < value.size() && value[end] != '"')
        end += value[end] == '\\' ? 2 : 1;
      if (end >= value.size()) return Fail(error, "until: the text has no closing quote");
      ++end;
    } else {
      // Without a blank, find returns npos, so min takes the whole value.
      end = std::min(value.find(' '), value.size());
    }
    c_.text = value.substr(0, end);
    const std::string_view tail = value.substr(end);
    if (!tail.empty()) {
      // Exactly one blank and then a whole number are required; "x=1  500" fails on the second
      // blank.
      const auto ms = tail[0] == ' ' ? Integer(tail.substr(1)) : std::nullopt;
      if (!ms || *ms < 0) return Fail(error, "until: MS is a number of milliseconds");
      c_.number = *ms;
    }
    return c_;
  }

  std::string_view line_;
  Command c_;
};

}  // namespace

ParseResult ParseScript(std::string_view text) {
  ParseResult result;
  int number = 0;
  // Editors on Windows often begin a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read, and a trailing newline adds no empty line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Lines are counted before any skipping, so error numbers match the file's own lines.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::string error;
    auto command = LineParser(line.substr(first), number).Parse(error);
    if (!command) {
      result.errorLine = number;
      result.error = std::move(error);
      return result;
    }
    result.commands.push_back(std::move(*command));
  }
  return result;
}

std::optional<ui::Colour> ParseColourValue(std::string_view text) {
  std::uint64_t value = 0;
  int base = 10;
  // The size > 2 test sends a bare "0x" to decimal parsing, where it fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Partial parses, minus signs, overflow and values above 24 bits all fail; 0x0000FF gives r=255,
  // g=0 and b=0.
  if (ec != std::errc{} || end != text.data() + text.size() || value > 0xFFFFFF)
    return std::nullopt;
  return ui::Colour{static_cast<std::uint8_t>(value & 0xFF),
                    static_cast<std::uint8_t>((value >> 8) & 0xFF),
                    static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

// The inverse of ParseColourValue: red goes in the low byte and blue in the third byte.
std::uint32_t ColourValue(ui::Colour c) {
  return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
         (static_cast<std::uint32_t>(c.b) << 16);
}

}  // namespace rod::script

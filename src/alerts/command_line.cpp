/*
 * Splits the command text in one left-to-right pass, with one branch for each kind of character.
 * Each branch appends to the word in progress, and the pass stops at the first construct only a
 * shell could honour, returning an English reason and no words. Example: notify "low \"cell\"" 'a
 * b' gives the words notify, low "cell" and a b.
 */
#include "alerts/command_line.h"

#include <optional>

namespace rod::alerts {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool IsOperator(char c) {
  return c == '|' || c == '&' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')';
}

// Inside double quotes a backslash escapes only these; before anything else it stays.
bool EscapableInDoubleQuotes(char c) {
  return c == '"' || c == '\\' || c == '$' || c == '`' || c == '\n';
}

SplitCommand Refuse(std::string why) {
  return {{}, std::move(why)};
}

constexpr const char* kNeedsShell = " (there is no shell: write sh -c '...' for one)";

}  // namespace

SplitCommand SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::optional<std::string> word;  // the word being read; an empty "" or '' still makes one
  std::size_t i = 0;
  // Calling current() is what starts a word, so quotes with nothing inside still yield an empty
  // argument, while blanks between words start none.
  auto current = [&]() -> std::string& {
    if (!word) word.emplace();
    return *word;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      if (word) words.push_back(std::move(*word));
      word.reset();
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) return Refuse("the command ends with a lone backslash");
      if (text[i + 1] != '\n') current() += text[i + 1];  // backslash-newline joins lines
      i += 2;
    } else if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) return Refuse("a single quote is not closed");
      current() += text.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (c == '"') {
      std::string& w = current();
      for (++i;; ++i) {
        if (i >= text.size()) return Refuse("a double quote is not closed");
        const char d = text[i];
        if (d == '"') break;
        // These two characters are refused even inside double quotes. An escaped \$ or \` is not
        // refused and passes as a literal character through the branch below.
        if (d == '$' || d == '`')
          return Refuse(std::string("'") + d + "' would be expanded by a shell" + kNeedsShell);
        if (d == '\\' && i + 1 < text.size() && EscapableInDoubleQuotes(text[i + 1])) {
          if (text[i + 1] != '\n') w += text[i + 1];
          ++i;
          continue;
        }
        // A backslash before any other character is kept along with that character; for example,
        // "a\b" gives a\b.
        w += d;
      }
      ++i;
    } else if (c == '$' || c == '`') {
      return Refuse(std::string("'") + c + "' would be expanded by a shell" + kNeedsShell);
    } else if (IsOperator(c)) {
      return Refuse(std::string("'") + c + "' is an operator of a shell" + kNeedsShell);
    } else {
      current() += c;
      ++i;
    }
  }
  if (word) words.push_back(std::move(*word));
  if (words.empty()) return Refuse("the command is empty");
  // For example, '' arg splits into an empty program name and is refused.
  if (words.front().empty()) return Refuse("the command's program name is empty");
  return {std::move(words), {}};
}

}  // namespace rod::alerts

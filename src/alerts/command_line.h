#pragma once
// The --on-event command line split into the program and its arguments, as a POSIX shell
// splits a simple command: blanks separate words, single quotes keep everything literally,
// double quotes keep everything but `\` before `"`, `\`, `$`, a backquote or a newline, and a
// backslash outside quotes keeps the next character. Nothing is expanded: there is no shell.
// What only a shell could honour (a `$` or backquote a shell would expand, an unquoted
// `|`, `&`, `;`, `<`, `>`, `(` or `)`) is refused, so a command never means something else
// than it seems to; such a command belongs in `sh -c '...'`.

#include <string>
#include <string_view>
#include <vector>

namespace rod::alerts {

struct SplitCommand {
  std::vector<std::string> words;  // the program first; empty when `error` is set
  std::string error;               // why the command cannot be run, in English
};

SplitCommand SplitCommandLine(std::string_view text);

}  // namespace rod::alerts

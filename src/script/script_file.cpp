/*
 * Loads a script file into commands and provides line printers for stdout and stderr; LoadScript's
 * return value serves as the exit code.
 */
#include "script/script_file.h"

#include <cstdio>

#include "base/number_text.h"
#include "platform/utf8_file.h"

namespace rod::script {

int LoadScript(const std::string& path, std::vector<Command>& commands, const LinePrinter& error) {
  const auto text = platform::ReadWholeFile(path);
  if (!text) {
    error("cannot read the script " + path);
    return 2;
  }
  ParseResult parsed = ParseScript(*text);
  // errorLine 0 means no error; on either failure `commands` is left untouched.
  if (parsed.errorLine > 0) {
    error(path + ":" + IntText(parsed.errorLine) + ": " + parsed.error);
    return 1;
  }
  commands = std::move(parsed.commands);
  return 0;
}

void PrintToStdout(const std::string& line) {
  // Passing the line through %s keeps any percent sign in it from being read as a format.
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void PrintToStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace rod::script

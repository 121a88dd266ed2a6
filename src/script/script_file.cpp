#include "script/script_file.h"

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
  if (parsed.errorLine > 0) {
    error(path + ":" + IntText(parsed.errorLine) + ": " + parsed.error);
    return 1;
  }
  commands = std::move(parsed.commands);
  return 0;
}

}  // namespace rod::script

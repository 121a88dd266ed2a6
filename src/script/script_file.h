#pragma once
// A script file read and checked before a window starts for it.

#include <string>
#include <vector>

#include "script/interpreter.h"
#include "script/script_parser.h"

namespace rod::script {

// Reads and checks the script at `path`. Returns 0 with `commands` filled, else the exit code
// after telling `error` why: 2 when the file cannot be read, 1 when a line is malformed.
int LoadScript(const std::string& path, std::vector<Command>& commands, const LinePrinter& error);

}  // namespace rod::script

#pragma once
// A script file read and checked before a window starts for it.

#include <string>
#include <vector>

#include "script/script_parser.h"

namespace rod::script {

// Reads and checks the script at `path`. Returns 0 with `commands` filled, else the exit code
// after telling `error` why: 2 when the file cannot be read, 1 when a line is malformed.
int LoadScript(const std::string& path, std::vector<Command>& commands, const LinePrinter& error);

// The front ends' printers: one line, flushed at once so the order of both streams holds.
void PrintToStdout(const std::string& line);
void PrintToStderr(const std::string& line);

}  // namespace rod::script

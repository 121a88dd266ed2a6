#pragma once
// What the command-line programs get from and give to the system, alike on every system.

#include <string>
#include <vector>

namespace rod::platform {

// The program's arguments in UTF-8, argv[0] first. On Windows they are taken from the UTF-16
// command line: argv holds them in the 8-bit code page, which loses names in Cyrillic.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and error take UTF-8 bytes as they are (on Windows: no LF to CR LF
// translation, and a console that shows UTF-8), so the programs print the same bytes
// everywhere.
void UseUtf8Output();

// For a window program that prints (rod --script): on Windows such a program has no console of
// its own, so when it was started without redirected standard handles its output goes to the
// console of the process that started it, if any. A pipe or a file it was given stays as it is.
void UseCallersConsole();

bool StdoutIsTerminal();

// Ends the process at once, as a crash or a power cut would: nothing is flushed or closed.
[[noreturn]] void KillThisProcess();

}  // namespace rod::platform

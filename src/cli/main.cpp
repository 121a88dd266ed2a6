// rod-run: the core without a window.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/console.h"

namespace {

// name must match the first argument exactly, and usage is the text printed after "rod-run " in
// the command list.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>&);
};

// The table's order is the order of the usage listing and of the matching in main.
const Command kCommands[] = {
    {"monitor", "monitor ADDRESS[:PORT] [--seconds N]", &rod::cli::RunMonitor},
    {"frame", "frame PROGRAM.prg [--command start|stop] [--cycles N] [--raw-period N]",
     &rod::cli::RunFrame},
    {"test",
     "test ADDRESS[:PORT] --program P.prg --results R.txt --object NAME [options]"
     " (rod-run test --help)",
     &rod::cli::RunTest},
    {"script", "script FILE", &rod::cli::RunScript},
    {"export", "export RESULTS.txt [--format bdf|excel] [--out PATH]", &rod::cli::RunExport},
    {"resume", "resume [--timeout SECONDS] [--quiet]: follow the test the settings name",
     &rod::cli::RunResume},
    {"access-code", "access-code set (the code, four digits, on standard input)",
     &rod::cli::RunAccessCode},
};

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: rod-run COMMAND [options]\n\ncommands:\n");
  for (const Command& c : kCommands)
    std::fprintf(out, "  rod-run %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  // UTF-8 output is set up before anything is printed, because the messages mix Cyrillic and Latin
  // text.
  rod::platform::UseUtf8Output();
  const std::vector<std::string> all = rod::platform::Utf8Arguments(argc, argv);
  // With no command, the usage goes to standard error with exit code 2. An explicit --help or -h
  // prints it to standard output with exit code 0.
  if (all.size() < 2 || all[1] == "--help" || all[1] == "-h") {
    PrintUsage(all.size() < 2 ? stderr : stdout);
    return all.size() < 2 ? 2 : 0;
  }
  const std::string name = all[1];
  // The subcommand receives only the arguments after its own name.
  const std::vector<std::string> args(all.begin() + 2, all.end());
  for (const Command& c : kCommands)
    if (name == c.name) return c.run(args);
  std::fprintf(stderr, "rod-run: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return 2;
}

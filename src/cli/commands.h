#pragma once
// The subcommands of rod-run. Each takes the arguments after its name and returns the exit
// code (0 done, 1 failed, 2 bad arguments).

#include <string>
#include <vector>

namespace rod::cli {

int RunMonitor(const std::vector<std::string>& args);
int RunFrame(const std::vector<std::string>& args);
int RunTest(const std::vector<std::string>& args);
int RunScript(const std::vector<std::string>& args);
int RunResume(const std::vector<std::string>& args);
int RunAccessCode(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);

}  // namespace rod::cli

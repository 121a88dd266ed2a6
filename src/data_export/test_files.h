#pragma once
// The files of one test, found from the results file name the operator chose ("cell.txt")
// or from any one of its RawFiles ("cell-00000007.txt") or its CycleFile ("cell-CLK.txt").

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rod::data_export {

struct TestFiles {
  std::string directory;
  std::string name;  // "cell": the chosen name without ".txt"
  std::vector<std::pair<std::int64_t, std::string>> rawFiles;  // by cycle, in cycle order
  std::string cycleFile;                                       // empty when there is none
};

// False with `problem` set when the name is not a results file's or no RawFile exists.
bool FindTestFiles(const std::string& results, TestFiles& files, std::string& problem);

}  // namespace rod::data_export

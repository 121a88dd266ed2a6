#pragma once
// The metadata file beside an exported BDF file: what was tested, with what, how, and from
// which files.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rod::data_export {

struct Metadata {
  std::string dataFile;  // the BDF file's name
  std::string objectName;
  std::string instrumentAddress;
  std::string testStart;           // as the CycleFile writes it ("15.12.2026 2:09:41"), or empty
  std::vector<std::string> steps;  // the program's step descriptions
  std::string rawPeriod;
  std::vector<std::string> sources;
  std::size_t estimatedCycles = 0;  // cycles without a RawFile, their time estimated
};

std::string MetadataJson(const Metadata& m);

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view text);

}  // namespace rod::data_export

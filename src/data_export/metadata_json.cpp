/*
 * Renders a Metadata record as a pretty-printed JSON object, two-space indented, with one key per
 * line in a fixed order and a trailing newline. Every text field goes through JsonString. The two
 * string lists go through List, which puts each item on its own line one level deeper than its
 * key.
 */
#include "data_export/metadata_json.h"

#include "base/number_text.h"

#ifndef ROD_VERSION
#define ROD_VERSION "unknown"
#endif

namespace rod::data_export {

std::string JsonString(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

namespace {

std::string List(const std::vector<std::string>& items, const char* indent) {
  // An empty list prints inline as [], so its key stays on a single line.
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (std::size_t k = 0; k < items.size(); ++k)
    out +=
        std::string(indent) + "  " + JsonString(items[k]) + (k + 1 < items.size() ? ",\n" : "\n");
  return out + indent + "]";
}

}  // namespace

std::string MetadataJson(const Metadata& m) {
  std::string j = "{\n";
  j += "  \"format\": \"Battery Data Format (BDF) CSV\",\n";
  j += "  \"data_file\": " + JsonString(m.dataFile) + ",\n";
  j += "  \"cell\": {\"name\": " + JsonString(m.objectName) + "},\n";
  j += "  \"instrument\": {\"model\": \"ЗЕМБА\", \"address\": " + JsonString(m.instrumentAddress) +
       "},\n";
  j += "  \"test_start\": " + JsonString(m.testStart) + ",\n";
  j += "  \"program_steps\": " + List(m.steps, "  ") + ",\n";
  j += "  \"raw_recording_period\": " + JsonString(m.rawPeriod) + ",\n";
  j +=
      "  \"cycles_with_estimated_time\": " + IntText(static_cast<std::int64_t>(m.estimatedCycles)) +
      ",\n";
  j += "  \"application\": {\"name\": \"Dodurivova ROD\", \"version\": " + JsonString(ROD_VERSION) +
       "},\n";
  j += "  \"source_files\": " + List(m.sources, "  ") + "\n";
  return j + "}\n";
}

}  // namespace rod::data_export

/*
 * Writes a RAW row field by field and reads fields back by 1-based column, so the row layout and
 * the parsing share one column table.
 */
#include "run_engine/raw_layout.h"

#include "base/number_text.h"

namespace rod::engine {

std::string_view ColumnText(std::string_view line, Columns columns) {
  // A field starting past the line's end reads empty; substr clips one that runs past it, so a
  // 20-character line gives 5 characters for columns 16..27.
  if (columns.first == 0 || columns.first > line.size()) return {};
  return line.substr(columns.first - 1, columns.last - columns.first + 1);
}

std::string_view LeadingText(std::string_view line, std::size_t count) {
  return line.substr(0, count);
}

std::optional<double> ColumnNumber(std::string_view line, Columns columns) {
  return ParseNumber(ColumnText(line, columns));
}

std::optional<double> ColumnSeconds(std::string_view line, TimeFormat format) {
  return ParseTimeField(ColumnText(line, kTimeColumns), format);
}

std::string CycleField(std::uint32_t cycle) {
  return PadLeft(IntText(cycle), 8);
}

std::string FormatRawRow(const RawRow& row, TimeFormat format) {
  std::string line = CycleField(row.cycle);
  line += row.mnemonic;
  line += FormatTimeField(row.seconds, format);
  line += FormatU(row.u);
  line += FormatQE(row.currentMa);
  line += FormatR(row.esr);
  line += FormatQE(row.q);
  line += FormatQE(row.e);
  return line;
}

}  // namespace rod::engine

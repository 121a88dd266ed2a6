#pragma once
// The RAW row: one line per measurement point, 69 characters, fields right-aligned. The step
// and cycle results are computed by reading these lines back by column, so writer and reader
// share the column table below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "run_engine/field_formats.h"

namespace rod::engine {

// 1-based, inclusive character positions.
struct Columns {
  std::size_t first;
  std::size_t last;
};

inline constexpr Columns kCycleColumns{1, 8};
inline constexpr Columns kMnemonicColumns{9, 15};
inline constexpr Columns kTimeColumns{16, 27};
inline constexpr Columns kUColumns{28, 34};
inline constexpr Columns kCurrentColumns{35, 43};
inline constexpr Columns kEsrColumns{44, 51};
inline constexpr Columns kQColumns{52, 60};
inline constexpr Columns kEColumns{61, 69};

inline constexpr std::size_t kRawRowWidth = 69;

// The characters at those positions; what lies past the end of the line is simply absent.
std::string_view ColumnText(std::string_view line, Columns columns);
// The first `count` characters (all of a shorter line).
std::string_view LeadingText(std::string_view line, std::size_t count);

// The field as a number ("." separator, blanks around ignored); nothing when it is not one.
std::optional<double> ColumnNumber(std::string_view line, Columns columns);
// The time field in seconds, read in the given format.
std::optional<double> ColumnSeconds(std::string_view line, TimeFormat format);

// The cycle number right-aligned in 8: how a row's cycle field reads.
std::string CycleField(std::uint32_t cycle);

// Current and resistance limits of the rows: larger values would not fit their columns.
inline constexpr double kCurrentLimitMa = 9999999;
inline constexpr double kEsrLimit = 9999999;
inline constexpr double kTotalLimit = 9999999;  // Q and E

struct RawRow {
  std::uint32_t cycle = 0;
  std::string_view mnemonic;  // 7 characters
  double seconds = 0;         // since the step's start
  double u = 0;               // V
  double currentMa = 0;       // duty-scaled, clamped
  double esr = 0;             // Ω
  double q = 0;               // mAh
  double e = 0;               // mWh
};

std::string FormatRawRow(const RawRow& row, TimeFormat format);

}  // namespace rod::engine

#pragma once
// The eleven kinds of the charge-discharge chart: what each series draws against what, on
// which scales, under which titles.

#include <optional>
#include <string>
#include <string_view>

#include "display/chart_state.h"

namespace rod::display {

// A quantity a series draws; kTime only on the bottom axis.
enum class ChartValue { kNone, kTime, kU, kI, kP, kR, kEsr };

struct ChartKind {
  ChartValue leftY, rightY, x;
  ChartQuantity leftScale, rightScale;
  std::optional<ChartQuantity> bottomScale;  // nothing: the time axis of the redraw
  const char* leftTitle;
  const char* rightTitle;
  const char* bottomTitle;  // nullptr: the time title of the redraw
  const char* suffix;       // after "Объект: " and the object name
  const char* plainTitle;   // without an object name
};

inline constexpr int kChartKindCount = 11;

// The kind of that index (0..10).
const ChartKind& ChartKindAt(int index);

// The index of the kind whose item text this is, or nothing.
std::optional<int> ChartKindIndex(std::string_view text);

// A point's value of that quantity, or nothing where the kind skips the point (R with I = 0,
// ESR of 0). Time is in seconds; I and P in mA and mW.
std::optional<double> ChartValueOf(ChartValue value, const ChartPoint& p);

// The chart's title for a kind and the object's name.
std::string ChartTitle(const ChartKind& kind, const std::string& objectName);

}  // namespace rod::display

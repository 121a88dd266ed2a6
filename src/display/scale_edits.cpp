#include "display/scale_edits.h"

#include <algorithm>

#include "base/number_text.h"

namespace rod::display {

namespace {

double ReadLimit(ui::Edit& edit, double lowest, double highest) {
  const auto value = ParseNumber(edit.text);
  const bool accepted = value && *value >= lowest && *value <= highest;
  edit.font = accepted ? ui::kBlack : ui::kRed;
  return accepted ? *value : 0.0;
}

}  // namespace

ScalePair ReadScalePair(const ScaleEdits& e) {
  const double a = ReadLimit(*e.first, e.lowest, e.highest);
  const double b = ReadLimit(*e.second, e.lowest, e.highest);
  return {std::min(a, b), std::max(a, b)};
}

void SetAxisLimits(ui::ChartAxis& axis, const ScalePair& pair, int labels) {
  // The model holds both limits at once, so no intermediate state can be inverted.
  axis.minimum = pair.lower;
  axis.maximum = pair.upper;
  axis.labelStep = (pair.upper - pair.lower) / labels;
}

}  // namespace rod::display

#pragma once
// The operator's scale limits: two edits per quantity, typed in either order. A text that is
// not a number, or a number outside the edit's range, turns that edit red and counts as 0.

#include "display/chart_state.h"
#include "ui/controls.h"

namespace rod::display {

struct ScaleEdits {
  ui::Edit* first;
  ui::Edit* second;
  double lowest, highest;  // accepted range of each edit, bounds included
};

// Reads both edits, colours their fonts and returns the smaller and the larger number.
ScalePair ReadScalePair(const ScaleEdits& edits);

// Gives an axis the pair's limits and a label step of (upper − lower) / labels. The order of
// the changes never leaves the minimum above the maximum.
void SetAxisLimits(ui::ChartAxis& axis, const ScalePair& pair, int labels);

}  // namespace rod::display

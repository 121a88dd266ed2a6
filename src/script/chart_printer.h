#pragma once
// How a chart prints in scripts: its own lines, kept apart from the other controls because
// the chart's content (title, axes, series and points) is the display's to describe.

#include <string>

#include "script/printed_state.h"
#include "ui/controls.h"

namespace rod::script {

// `withContent`: also the lines after the first (a script waiting on a key needs only the
// first line, and asks for it after every handler).
PrintedControl PrintChart(const std::string& name, const ui::Chart& chart, bool withContent);

}  // namespace rod::script

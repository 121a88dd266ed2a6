#pragma once
// How a chart prints in scripts: its own lines, kept apart from the other controls because
// the chart's content is the display's to describe. The lines a chart prints:
//   NAME title="..." background=N
//   NAME.axis bottom|left|right title="..." min=X max=X step=X minor=N labels=0|1 grid=N
//   NAME.series SERIES colour=N markers=0|1 count=N     (left series first, then right)
//   NAME.point SERIES X Y                                (count lines; numbers as %.9g)

#include <string>

#include "script/printed_state.h"
#include "ui/controls.h"

namespace rod::script {

// `withContent`: also the lines after the first (a script waiting on a key needs only the
// first line, and asks for it after every handler).
PrintedControl PrintChart(const std::string& name, const ui::Chart& chart, bool withContent);

}  // namespace rod::script

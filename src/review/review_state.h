#pragma once
// The RAW viewer's record in the MainWindow (`mw.review`).

#include <cstdint>
#include <string>

#include "review/raw_cycle_plot.h"

namespace rod::review {

struct ReviewState {
  // The RAW results file last opened or tried by the viewer; its last 12 characters are the
  // cycle number and ".txt", replaced to step between the cycles' files.
  std::string viewerFileName;
  // The cycle shown by the viewer, -1 when none.
  std::int64_t viewedCycle = -1;
  // The points of the viewed cycle last put on the charge-discharge chart.
  CyclePlot plot;
};

}  // namespace rod::review

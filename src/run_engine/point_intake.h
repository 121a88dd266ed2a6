#pragma once
// The point intake: every record of a confirmed DataFrame, in record order. Repeats are
// dropped, the point is named and charted, finished steps and cycles are closed, the RAW row
// is written, and the AckValue moves to the frame's acknowledgement word, which tells the
// instrument the data has been taken.

#include <cstdint>
#include <span>

#include "run_engine/measurement_point.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// A DataFrame the instrument has sent a second time: its acknowledgement word is kept for
// the intake, and its records are taken in order.
void TakeDataFrame(app::MainWindow& mw, std::span<const std::uint8_t, kDataFrameBytes> frame);

// The records of one frame (the frame's acknowledgement word is set): each point in order,
// then what a restart needs is made durable when they changed the run state.
void TakePoints(app::MainWindow& mw, std::span<const MeasurementPoint> points);

// One point. False when the point could be kept nowhere (no results files are set and the
// recovery file cannot be written): nothing after it in the frame may then be acknowledged,
// or the instrument would let it go.
bool TakePoint(app::MainWindow& mw, const MeasurementPoint& point);

}  // namespace rod::engine

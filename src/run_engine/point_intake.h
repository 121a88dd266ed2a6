#pragma once
// The point intake: every record of a confirmed DataFrame, in record order. Repeats are
// dropped, the point is named and charted, finished steps and cycles are closed, the RAW row
// is written, and the intake says whether the frame's acknowledgement word may now be sent
// (the AckValue, which tells the instrument the data has been taken). The receive loop keeps
// the AckValue and sends it.

#include <cstdint>
#include <optional>
#include <span>

#include "run_engine/measurement_point.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::engine {

// What one point allows the acknowledgement to do.
enum class PointOutcome {
  kAcknowledge,  // taken, or a repeat of one taken: the instrument may let it go
  kNotTaken,     // left for the instrument to send again (no step table yet, a cycle gap)
  // Kept nowhere (no results files are set and the recovery file cannot be written): nothing
  // after it in the frame may be acknowledged, or the instrument would let it go.
  kKeptNowhere,
};

// A DataFrame the instrument has sent a second time: its records are taken in order. Gives
// the AckValue to send from now on, or nothing when it stays as it is.
std::optional<std::uint16_t> TakeDataFrame(app::MainWindow& mw,
                                           std::span<const std::uint8_t, kDataFrameBytes> frame);

// The records of one frame, whose acknowledgement word is `ackWord`: each point in order,
// then what a restart needs is made durable when they changed the run state. Gives `ackWord`
// when a point allows it to be acknowledged, else nothing.
std::optional<std::uint16_t> TakePoints(app::MainWindow& mw,
                                        std::span<const MeasurementPoint> points,
                                        std::uint16_t ackWord);

PointOutcome TakePoint(app::MainWindow& mw, const MeasurementPoint& point);

}  // namespace rod::engine

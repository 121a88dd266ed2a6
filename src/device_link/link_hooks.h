#pragma once
// Where the link hands over to the run engine and the settings. Each hook is filled in by
// the subsystem that owns the work when it lands; until then it does nothing.

#include <cstdint>
#include <optional>
#include <span>

#include "device_link/frames.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::link {

// A DataFrame the instrument has sent twice (same content, new TransmitTag): its records are
// decoded and taken by the point intake, which alone decides whether the AckValue moves to
// the frame's acknowledgement word: it gives the new AckValue, or nothing when it stays.
std::optional<std::uint16_t> OnDataFrameConfirmed(
    app::MainWindow& mw, std::span<const std::uint8_t, kDataFrameLength> frame);

// The results files' part of the end of a test: the pending termination line (an empty line
// and the line, in both memos and both files), then the files' names cleared and the files
// closed. Runs on every idle-and-empty StatusFrame, so it must be harmless when repeated.
void EndOfTestFiles(app::MainWindow& mw);

// "Подключиться" saves the settings after opening the socket.
void SaveSettingsOnConnect(app::MainWindow& mw);

// The end of a test has closed the results files: a restart must not find them named.
void SaveSettingsAfterTest(app::MainWindow& mw);

}  // namespace rod::link

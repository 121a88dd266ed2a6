#pragma once
// The receive loop: every 5 ms, read what the socket holds, find and check the frames,
// decode the StatusFrames into the DeviceStatus, take confirmed DataFrames, mark the link
// alive and acknowledge every valid frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "device_link/frames.h"
#include "device_link/link_state.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::link {

inline constexpr std::size_t kReadSize = 8192;  // bytes taken from the socket per tick

// The tick of Timer_100Hz.
void ReceiveTick(app::MainWindow& mw);

// A valid StatusFrame (128 bytes): decoded into the DeviceStatus unless its clock is not
// newer than the last decoded one; then the end-of-test check.
void HandleStatusFrame(app::MainWindow& mw, std::span<const std::uint8_t> frame);

// A valid DataFrame (512 bytes): remembered, and handed on when it confirms the previous one.
void HandleDataFrame(app::MainWindow& mw, std::span<const std::uint8_t> frame);

// True when `frame` is the instrument's second sending of `last`: the same count and
// records (bytes 0..496), the same acknowledgement word (500..501), another TransmitTag
// (497..499).
bool IsConfirmedRetransmission(std::span<const std::uint8_t> frame,
                               std::span<const std::uint8_t> last);

// Runs on every decoded StatusFrame that shows the instrument idle with an empty memory
// while EndHoldOff is clear; harmless when repeated.
void EndOfTest(app::MainWindow& mw);

// Sends the AckFrame for `word` in one send; a failed send is not reported.
void SendAck(app::MainWindow& mw, std::uint16_t word);

// Forgets the received bytes that are not yet scanned.
void ClearPending(ReceiveState& receive);

// What the link needs of the subsystems above it; app/wiring.cpp defines these.

// A DataFrame the instrument has sent twice (same content, new TransmitTag): its records are
// decoded and taken by the point intake, which alone decides whether the AckValue moves to
// the frame's acknowledgement word: it gives the new AckValue, or nothing when it stays.
std::optional<std::uint16_t> OnDataFrameConfirmed(
    app::MainWindow& mw, std::span<const std::uint8_t, kDataFrameLength> frame);

// The results files' part of the end of a test: the pending termination line (an empty line
// and the line, in both memos and both files), then the files' names cleared and the files
// closed. Runs on every idle-and-empty StatusFrame, so it must be harmless when repeated.
void EndOfTestFiles(app::MainWindow& mw);

// Writes the settings file: after "Подключиться" has opened the socket, and when the end of
// a test has closed the results files (a restart must not find them named).
void SaveSettings(app::MainWindow& mw);

}  // namespace rod::link

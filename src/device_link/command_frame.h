#pragma once
// The CommandFrame: the one message that carries the whole test program (40 StepRecords in
// the instrument's units), the "-dU" criterion, the run parameters, a run command and a
// calibration step to the instrument. Building it is a pure function; SendCommandFrame hands
// it to the link.

#include <array>
#include <cstddef>
#include <cstdint>

#include "test_program/step_table.h"

namespace rod::app {
struct MainWindow;
}

namespace rod::link {

inline constexpr std::size_t kCommandFrameLength = 512;
inline constexpr std::size_t kStepRecordLength = 12;
inline constexpr std::uint8_t kCommandKind = 0x07;
using CommandFrame = std::array<std::uint8_t, kCommandFrameLength>;
using StepRecord = std::array<std::uint8_t, kStepRecordLength>;

// Offsets in the frame.
inline constexpr std::size_t kStepsOffset = 4;
inline constexpr std::size_t kCycleCountOffset = 484;
inline constexpr std::size_t kRawPeriodOffset = 487;
inline constexpr std::size_t kRunCommandOffset = 498;
inline constexpr std::size_t kCalStepOffset = 499;
inline constexpr std::size_t kCalValueOffset = 500;
inline constexpr std::size_t kCommandSumsOffset = 502;

enum RunCommand : std::uint8_t { kRunNone = 0, kRunStop = 1, kRunStart = 2 };

// The run parameters of a CommandFrame, by the instrument's names; the defaults are those of
// a frame that only carries the program (channel 1, no command).
struct CommandArgs {
  std::uint8_t Channel = 1;
  std::uint8_t RunCommand = kRunNone;
  std::uint32_t CycleCount = 0;  // the low 24 bits are sent
  std::uint8_t RawPeriod = 0;
  std::uint8_t CalStep = 0;
  std::uint16_t CalValue = 0;
};

// The current range of the latest record that chose one, as range code x 0x1000. It lives
// for one frame build: 0 at the start, carried from record to record, so a CV step takes
// the range of the nearest earlier step that set one.
using RangeCarry = std::uint16_t;

// Value converters. Inputs are the slot's single-precision values; the arithmetic is done
// in double and every conversion to an integer truncates toward zero.

// Amperes to a 16-bit range-coded current (sign in bit 15, range in bits 12-14, count in
// bits 0-11), choosing the most sensitive range that holds it; sets the carry unless x = 0.
std::uint16_t EncodeCurrent(float x, RangeCarry& carry);
// Amperes in the carried range `r`; the count is held to 4000.
std::uint16_t EncodeCurrentInRange(RangeCarry r, float x);
// Watts to a 24-bit range-coded power (sign in bit 23, range in bits 20-22, 20-bit count);
// sets the carry unless x = 0.
std::uint32_t EncodePower(float x, RangeCarry& carry);
// Watts in the carried range; the count is held to 262080.
std::uint32_t EncodePowerInRange(RangeCarry r, float x);
// Ohms of a constant-resistance discharge to a range-coded conductance; sets the carry
// unless x <= 0.
std::uint16_t EncodeConductance(float x, RangeCarry& carry);
// Ohms of a resistance sweep's smaller end to a range-coded conductance; sets the carry
// unless x <= 0.
std::uint16_t EncodeSweepConductance(float x, RangeCarry& carry);
// Ohms in the carried range.
std::uint16_t EncodeConductanceInRange(RangeCarry r, float x);

// One slot in the instrument's units; reads and updates the carry.
StepRecord PackStepRecord(const program::StepSlot& slot, RangeCarry& carry);

// The whole frame: header, the 40 slots in order, the run parameters and the sums.
CommandFrame BuildCommandFrame(const program::StepTable& table, const CommandArgs& args);

// Writes the five closing sums into bytes 502-511: sum n is n plus the 16-bit sum of every
// byte before it (unlike the inbound frames, where every sum adds 1).
void WriteCommandSums(CommandFrame& frame);

// Builds a CommandFrame from the arguments and the step table as the step editor last
// rebuilt it, and hands its 512 bytes to the instrument's socket in one send. Nothing is
// checked or retried: with the link down the frame is lost, and the link's state says so.
// Callers name only what they set: SendCommandFrame(mw, {.RunCommand = kRunStop}).
void SendCommandFrame(app::MainWindow& mw, const CommandArgs& args);

}  // namespace rod::link

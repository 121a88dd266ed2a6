#pragma once
// The device link's records, kept by the MainWindow as `mw.link`: the DeviceStatus decoded
// from the latest StatusFrame, the receive state and the connection supervision.

#include <array>
#include <cstdint>
#include <vector>

#include "device_link/frames.h"

namespace rod::link {

// The values of the latest decoded StatusFrame. Read by the display, the run controls and
// the calibration wizard.
struct DeviceStatus {
  std::uint64_t clock = 0;    // device clock, 40-bit count of 0.0065536 s ticks
  float averagePeriod = 0;    // s, mean of the period ring
  bool fillOverHalf = false;  // memory flags, byte 7 bits 7..4
  bool memoryOverflow = false;
  bool bufferOverflow = false;
  bool memoryFailure = false;
  std::uint8_t calibrationStatus = 0;  // bit 0 is read by the calibration wizard
  std::uint8_t modeCode = 0;           // ModeCode, 1 = idle
  std::uint32_t cycle = 0;
  float voltage = 0;                // U, V
  float esrVoltageStep = 0;         // V, the voltage change of the latest ESR pulse
  double current = 0;               // I, A, signed
  std::uint8_t currentRange = 0;    // 0 = 2.5 A .. 7 = 50 uA
  double esr = 0;                   // Ohm; the display clamps it
  std::uint32_t storedRecords = 0;  // records held by the instrument and not yet delivered
  std::uint32_t peakRecords = 0;    // largest stored count since it was last 0
  double operatingHours = 0;        // h
};

struct ReceiveState {
  // Bytes received on the current connection and not yet scanned: the start of a frame that
  // has not arrived whole (at most 511 bytes between ticks). Never mixed across connections.
  std::vector<std::uint8_t> pending;
  std::uint64_t pendingConnection = 0;  // the socket's connection number of `pending`
  std::array<std::uint8_t, kDataFrameLength> lastDataFrame{};
  std::int64_t previousClock = 0;  // 0: the next StatusFrame is decoded whatever its clock
  std::array<float, 32> periodRing{};
  std::uint8_t periodIndex = 0;
  float lastPeriod = 0;
  std::uint16_t ackValue = 0;         // AckValue, the word sent in every AckFrame
  std::uint64_t confirmedFrames = 0;  // DataFrames handed to the record decoder
  bool endHoldOff = false;            // EndHoldOff
  bool objectNamePending = false;     // ObjectNamePending
};

inline constexpr std::uint16_t kInstrumentPort = 5003;
inline constexpr std::uint8_t kWatchdogLimit = 25;  // ticks of 100 ms
inline constexpr std::int32_t kAttemptLimit = 300;

struct ConnectionState {
  bool connected = false;  // a valid frame has arrived since the link was last declared lost
  std::uint8_t watchdogCount = kWatchdogLimit;  // starts at the limit: the first tick declares loss
  std::int32_t attempts = 0;  // automatic reconnection attempts since the last frame or click
};

struct DeviceLink {
  DeviceStatus status;
  ReceiveState receive;
  ConnectionState connection;
  // Watch the instrument without taking its records (rod-run monitor): confirmed DataFrames
  // are acknowledged with the unchanged AckValue, so the instrument keeps them.
  bool observeOnly = false;
};

}  // namespace rod::link

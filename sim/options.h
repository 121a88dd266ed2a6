#pragma once
// The rod-sim command line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/faults.h"
#include "sim/object.h"

namespace rod::sim {

enum class ObjectKind : std::uint8_t {
  kLiIon,     // "liion": runs the programs it is sent
  kSupercap,  // "supercap"
  kResistor,  // "resistor"
  kRecorder,  // "recorder": the demo source, records from the start, ignores programs
};

struct SimOptions {
  std::string bind = "127.0.0.1";
  std::uint16_t port = 5003;
  std::int64_t statusPeriodMs = 200;
  ObjectKind object = ObjectKind::kLiIon;
  double speed = 1;
  double changeMv = 1;  // "По изм.": a record when U has moved this many mV
  double errors = 1;    // the built-in sensor and setter errors times this; 0: none
  LiIonConfig liion;
  SupercapConfig supercap;
  ResistorConfig resistor;
  std::int64_t recordsPerSecond = 10;  // the demo recorder's
  Faults faults;
  std::string truthPath;  // empty: no truth file
  std::uint64_t seed = 1;
  bool help = false;
};

struct ParsedOptions {
  std::optional<SimOptions> options;  // nothing when the command line is wrong
  std::string error;                  // then: what is wrong, one line
};

// `args` without the program name. Options take their value as the next argument or after
// "=" ("--port 5004", "--port=5004"). An object's own options are refused with another object;
// --records-per-second without --object chooses the demo recorder.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
std::string Usage();

}  // namespace rod::sim

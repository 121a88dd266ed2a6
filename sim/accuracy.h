#pragma once
// How far the instrument is from the truth, and what its calibration makes of that. Its voltage
// sensor (one line for each sign), its current sensor and its current setter (one line per
// range) each have a gain and an offset error; the corrections a completed calibration finds
// are applied on top. Nothing random: the errors are given, the corrections follow from them
// and from the references the technician typed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace rod::sim {

inline constexpr int kRangeCount = 8;

// y = gain x + offset.
struct Line {
  double gain = 1;
  double offset = 0;
  double operator()(double x) const { return gain * x + offset; }
  friend bool operator==(const Line&, const Line&) = default;
};

struct InstrumentErrors {
  std::array<Line, 2> voltage;           // reading for a true U: [0] U >= 0, [1] U < 0 (V)
  std::array<Line, kRangeCount> sensor;  // reading for a true I in each range (A)
  std::array<Line, kRangeCount> setter;  // current that flows for a set value (A)
  friend bool operator==(const InstrumentErrors&, const InstrumentErrors&) = default;
};

// The built-in errors times `scale` (0: an ideal instrument): gains a few tenths of a percent
// off and offsets of a few tenths of a percent of full scale, different in every range.
InstrumentErrors DefaultErrors(double scale);

// The external supply's voltage in a voltage step (5 V, 0.25 V, -0.25 V, -5 V); nothing in
// the other steps.
std::optional<double> CalibrationSupplyVolts(std::uint8_t step);
// The current set in a current step (full scale in the high point, 3 % of it in the low one),
// its range, and whether the step checks the setter (else it measures the sensor); nothing
// in the connect steps and the voltage steps.
struct CalibrationCurrentPoint {
  double amperes;
  int range;
  bool setter;
};
std::optional<CalibrationCurrentPoint> CalibrationCurrent(std::uint8_t step);

class InstrumentAccuracy {
 public:
  explicit InstrumentAccuracy(const InstrumentErrors& errors = {}) : errors_(errors) {}

  // What the instrument reads for the true values, with its corrections. No current flowing
  // reads 0: the instrument knows its output is off.
  double Volts(double trueVolts) const;
  double Amperes(double trueAmperes, int range) const;
  // The current that flows when it is told to set `amperes` in `range` (0 for 0).
  double Flowing(double amperes, int range) const;
  // The same as one line: set value -> current.
  Line Setter(int range) const;

  // The truth during a calibration step: the voltage on the terminals (the supply, or
  // `objectVolts` when no supply is connected) and the current through the ammeter. The
  // sensor points run the setter uncorrected; the setter points run it as in a test.
  double CalibrationVolts(std::uint8_t step, double objectVolts) const;
  double CalibrationAmperes(std::uint8_t step) const;

  // What the reference meter of a measuring or setter step shows, as the technician would type
  // it into the application's six-character field, with its unit ("2.4913 A", "-4.990 V",
  // "14.955 mA"); nothing in the other steps.
  std::optional<std::string> ReferenceMeterText(std::uint8_t step) const;

  // A calibration frame (RunCommand 0) for `step` with the reference `counts` (0: none).
  void OnCalibrationStep(std::uint8_t step, std::uint16_t counts);
  // The stop at the end: true when the last step had been reached (the points taken are
  // turned into new corrections); otherwise the points are dropped and nothing changes.
  bool OnCalibrationStop(std::uint8_t step);

  const InstrumentErrors& Errors() const { return errors_; }
  const InstrumentErrors& Corrections() const { return corrections_; }

 private:
  double RawVolts(double trueVolts) const;
  double RawAmperes(double trueAmperes, int range) const;
  void Complete();

  // One calibration point: what the instrument had (raw reading or raw set value) and what
  // it was (reference, or raw reading for a setter point).
  struct Point {
    double raw = 0;
    double truth = 0;
    bool taken = false;
  };
  InstrumentErrors errors_;
  InstrumentErrors corrections_;       // identity until a calibration completes
  std::array<Point, 4> voltPoints_{};  // steps 131, 133, 135, 137
  std::array<std::array<Point, 2>, kRangeCount> sensorPoints_{};  // high, low
  std::array<std::array<Point, 2>, kRangeCount> setterPoints_{};
};

}  // namespace rod::sim

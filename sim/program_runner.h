#pragma once
// The measuring side of the virtual instrument: runs the test program of a start command on a
// model of an object and stores its records.
//
// A start command runs the 40 slots: the preparation slots once (cycle 0), the program slots
// CycleCount times (cycles 1 ... N), the completion slots once (cycle N + 1); empty slots are
// skipped. Each step regulates its current, takes ESR pulses, ends on its own conditions and
// stores records at the RAW period; then "    END" and idle. A stop command ends the run at once.
//
// Simulation time is counted in the instrument's ticks (6.5536 ms), one regulation and physics
// step per tick, and runs `speed` times the instrument's clock. The records depend only on the
// program, the object and the options: not on when the start command came, on how often the
// runner is advanced or on the link. The object rests unchanged while no program runs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sim/accuracy.h"
#include "sim/command_frame.h"
#include "sim/object.h"
#include "sim/raw_schedule.h"
#include "sim/record_source.h"
#include "sim/step_plan.h"

namespace rod::sim {

struct RunnerConfig {
  double speed = 1;            // simulation time per instrument time, 1 ... 10000
  double changeVolts = 0.001;  // "По изм.": a record when U has moved this much
  // At most this many ticks per AdvanceTo (0: no limit), so a far jump of the clock does not
  // hold the link up; the simulation then catches up over the following calls.
  std::uint64_t maxTicksPerCall = 0;
  // The instrument's sensor and setter errors; none by default (an ideal instrument).
  InstrumentErrors errors;
  // Where the end of a calibration is told (nothing when empty).
  std::function<void(const std::string&)> log;
};

enum class RunPhase : std::uint8_t {
  kIdle,         // ModeCode 1, ready for a start or a calibration
  kRunning,      // a program runs
  kEnded,        // ModeCode 2 ("    END") until a StatusFrame has shown it with an empty memory
  kCalibrating,  // ModeCode = the calibration step
};

class ProgramRunner : public RecordSource {
 public:
  ProgramRunner(RunnerConfig config, std::unique_ptr<Object> object);

  void AdvanceTo(std::int64_t ms, std::vector<Record>& taken) override;
  LiveValues Live() const override;
  void OnCommand(std::span<const std::uint8_t> frame) override;
  void OnStatusSent(std::size_t storedRecords) override;

  RunPhase Phase() const { return phase_; }
  const Object& TheObject() const { return *object_; }
  // Ticks simulated since the latest start command.
  std::uint64_t SimulatedTicks() const { return simTicks_; }
  std::uint32_t Cycle() const { return cycle_; }
  std::uint8_t CalibrationStep() const { return calStep_; }
  std::uint16_t CalibrationValue() const { return calValue_; }
  std::uint64_t CommandsIgnored() const { return commandsIgnored_; }
  const InstrumentAccuracy& Accuracy() const { return accuracy_; }
  // Calibrations completed (stop after the last step) and abandoned (any other stop).
  int CalibrationsCompleted() const { return calibrationsCompleted_; }
  int CalibrationsAbandoned() const { return calibrationsAbandoned_; }

 private:
  void Start(const CommandFrameContent& command);
  void Stop();
  bool NextSlot();
  void BeginStep();
  void Tick();
  void Sample();
  bool StepEnded() const;
  void Store();
  void FinishRun();
  std::uint8_t ModeNow() const;
  // The current of the step as the instrument reads it (the current before a cut inside one).
  double ReadCurrent() const { return inPulse_ ? flowReadAmperes_ : readAmperes_; }
  double ReadVolts(double volts) const { return accuracy_.Volts(volts); }

  RunnerConfig config_;
  std::unique_ptr<Object> object_;
  RunPhase phase_ = RunPhase::kIdle;
  std::vector<Record> outbox_;  // records stored since the last AdvanceTo handed them on
  std::int64_t lastMs_ = 0;

  // The program of the latest start command.
  std::array<StepPlan, kSlotCount> plans_{};
  std::uint32_t cycleCount_ = 0;
  int minusDuCount_ = 0;
  RawSchedule schedule_{0, 0.001};
  bool programRuns_ = false;
  std::uint32_t completionCycle_ = 1;
  std::int64_t startMs_ = 0;
  std::uint64_t simTicks_ = 0;

  // Where the run is.
  int slot_ = -1;
  std::uint32_t cycle_ = 0;
  StepPlan plan_;
  std::uint64_t ticks_ = 0;  // step time
  int range_ = 0;            // current range in use

  // The latest sample: the truth, and what the instrument reads of it (records, status, ends).
  double volts_ = 0;
  double amperes_ = 0;
  double readVolts_ = 0;
  double readAmperes_ = 0;
  bool inPulse_ = false;
  std::uint64_t storedAt_ = UINT64_MAX;  // step tick of the latest record of this step

  // Step state.
  int startCount_ = 0;          // U at the step's start (self-discharge)
  int peakCount_ = 0;           // highest U while the current flowed ("-dU")
  double flowVolts_ = 0;        // U read in the latest sample with the current flowing
  double flowAmperes_ = 0;      // its true current
  double flowReadAmperes_ = 0;  // and the current read
  double pulseVolts_ = 0;       // U of the latest sample inside a pulse
  bool wasInPulse_ = false;
  double deltaVolts_ = 0;  // ESR voltage step of the latest pulse
  bool newDelta_ = false;

  std::uint8_t calStep_ = 0;
  std::uint16_t calValue_ = 0;
  std::uint64_t commandsIgnored_ = 0;
  InstrumentAccuracy accuracy_;
  int calibrationsCompleted_ = 0;
  int calibrationsAbandoned_ = 0;
};

}  // namespace rod::sim

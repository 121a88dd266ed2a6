/*
 * Drives a ProgramRunner through its phases. OnCommand starts, stops or calibrates, and AdvanceTo
 * turns elapsed clock time into ticks. Each Tick advances the object with the previous sample's
 * current, samples again, and then either ends the step or asks the RAW schedule whether to store
 * a record. NextSlot picks the next non-empty slot and carries the cycle number, and BeginStep
 * samples each new step and stores it at step time 0. Records collect in outbox_ and leave only
 * through AdvanceTo; a finished run ends with FinishRun's "    END" record, a stopped one without
 * it.
 */
#include "sim/program_runner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "sim/step_control.h"
#include "sim/wire.h"

namespace rod::sim {

namespace {

// Slots below kFirstProgramSlot are the preparation, slots from kFirstProgramSlot to
// kFirstCompletionSlot - 1 are the program repeated each cycle, and the rest are the completion.
constexpr int kFirstProgramSlot = 2;
constexpr int kFirstCompletionSlot = 37;
constexpr std::uint32_t kMaxCycle = 0xFFFFFF;
// Calibration steps outside kFirstCalibrationStep..kLastCalibrationStep are refused by OnCommand.
constexpr std::uint8_t kFirstCalibrationStep = 130;
constexpr std::uint8_t kLastCalibrationStep = 186;
constexpr std::uint8_t kCalibrationAccepted = 0x01;  // StatusFrame calibration status, bit 0
constexpr double kMaxSpeed = 10000;

// Gives the magnitude of a current in counts of the range, rounded to the nearest; the sign is
// dropped, so the current end and the schedule treat charge and discharge alike.
int CountInRange(double amperes, int range) {
  return static_cast<int>(std::lround(std::fabs(amperes) / AmperesPerCountInRange(range)));
}

}  // namespace

ProgramRunner::ProgramRunner(RunnerConfig config, std::unique_ptr<Object> object)
    : config_(config), object_(std::move(object)), accuracy_(config.errors) {
  // A speed of 0 gets through this clamp and freezes simulation time; a speed above kMaxSpeed runs
  // at kMaxSpeed.
  config_.speed = std::clamp(config_.speed, 0.0, kMaxSpeed);
  schedule_ = RawSchedule(kRawOnChange, config_.changeVolts);
  volts_ = object_->Emf();
  readVolts_ = ReadVolts(volts_);
}

void ProgramRunner::AdvanceTo(std::int64_t ms, std::vector<Record>& taken) {
  // Time only moves forward: an earlier ms than one already seen changes nothing.
  lastMs_ = std::max(lastMs_, ms);
  if (phase_ == RunPhase::kRunning) {
    // The target is counted from the start, not from the previous call. So ticks held back by the
    // budget are caught up later, and how often this is called does not change the records.
    const double elapsed = static_cast<double>(lastMs_ - startMs_) * config_.speed *
                           static_cast<double>(kUnitsPerMs) / static_cast<double>(1 << kClockShift);
    const auto target = static_cast<std::uint64_t>(std::floor(elapsed));
    std::uint64_t budget = config_.maxTicksPerCall > 0 ? config_.maxTicksPerCall : UINT64_MAX;
    while (phase_ == RunPhase::kRunning && simTicks_ < target && budget > 0) {
      Tick();
      --budget;
    }
  }
  // Records are handed on in every phase, so those stored by a stop or by an immediate end go out
  // on the next call.
  taken.insert(taken.end(), outbox_.begin(), outbox_.end());
  outbox_.clear();
}

void ProgramRunner::OnCommand(std::span<const std::uint8_t> frame) {
  const std::optional<CommandFrameContent> command = DecodeCommandFrame(frame);
  if (!command) {
    ++commandsIgnored_;
    return;
  }
  switch (command->runCommand) {
    case kRunStart:
      // A running program is not replaced: it must be stopped first.
      if (phase_ == RunPhase::kRunning) {
        ++commandsIgnored_;
        return;
      }
      Start(*command);
      return;
    case kRunStop:
      Stop();
      return;
    case kRunNone:
      if (command->calStep == 0) return;  // the program alone: nothing to do until a start
      if (phase_ == RunPhase::kRunning || command->calStep < kFirstCalibrationStep ||
          command->calStep > kLastCalibrationStep) {
        ++commandsIgnored_;
        return;
      }
      // The reference meter is logged only when a calibration step begins or changes, not when the
      // same step is sent again.
      if (config_.log && (phase_ != RunPhase::kCalibrating || calStep_ != command->calStep)) {
        // The technician's external meters: what they show at this step.
        if (auto shown = accuracy_.ReferenceMeterText(command->calStep))
          config_.log("calibration step " + std::to_string(command->calStep) +
                      ": the reference meter shows " + *shown);
      }
      phase_ = RunPhase::kCalibrating;
      calStep_ = command->calStep;
      calValue_ = command->calValue;
      // Each accepted step and its value go to the accuracy model, which judges on Stop whether
      // the calibration completed.
      accuracy_.OnCalibrationStep(calStep_, calValue_);
      return;
    default:
      ++commandsIgnored_;
      return;
  }
}

void ProgramRunner::OnStatusSent(std::size_t storedRecords) {
  // "    END" stays until the application has been shown it with every record delivered, so
  // that even a test shorter than a status period shows it a mode other than idle.
  if (phase_ == RunPhase::kEnded && storedRecords == 0) phase_ = RunPhase::kIdle;
}

LiveValues ProgramRunner::Live() const {
  LiveValues live;
  live.cycle = cycle_;
  // Outside a run, the status shows the object's open-circuit voltage as read, with no current.
  double volts = ReadVolts(object_->Emf());
  double amperes = 0;
  int range = range_;
  switch (phase_) {
    case RunPhase::kIdle:
      live.mode = kModeIdle;
      live.calibration = kCalibrationAccepted;
      break;
    case RunPhase::kEnded:
      live.mode = kModeEnd;
      break;
    case RunPhase::kCalibrating:
      // Idle to the application all along: it reads the supply or the current it is shown.
      live.mode = kModeIdle;
      live.calibration = kCalibrationAccepted;
      // Shows the calibration voltage of this step and, for steps with a calibration current
      // point, the current the accuracy model gives in that point's range.
      volts = ReadVolts(accuracy_.CalibrationVolts(calStep_, object_->Emf()));
      if (const auto point = CalibrationCurrent(calStep_)) {
        range = point->range;
        amperes = accuracy_.Amperes(accuracy_.CalibrationAmperes(calStep_), range);
      }
      break;
    case RunPhase::kRunning:
      live.mode = ModeNow();
      volts = readVolts_;
      amperes = readAmperes_;
      break;
  }
  live.voltage = VoltageWord(volts);
  live.voltageStep = VoltageStepWord(deltaVolts_);
  live.current = StatusCurrentWord(amperes, range);
  return live;
}

std::uint8_t ProgramRunner::ModeNow() const {
  // Inside an ESR pulse, the mode follows the sign of the current read just before the cut; a zero
  // current counts as charge.
  if (inPulse_) return flowReadAmperes_ >= 0 ? kModeEsrCharge : kModeEsrDischarge;
  return StepModeCode(plan_, readVolts_, readAmperes_);
}

void ProgramRunner::Start(const CommandFrameContent& command) {
  // Every slot is planned again from the command; range_ is not reset, so a first step with a
  // negative range keeps the range from before.
  for (std::size_t k = 0; k < kSlotCount; ++k)
    plans_[k] = PlanStep(command.steps[k]);
  cycleCount_ = command.cycleCount;
  minusDuCount_ = command.minusDu;
  schedule_ = RawSchedule(command.rawPeriod, config_.changeVolts);
  programRuns_ = false;
  // The program slots run only if at least one is non-empty and CycleCount is above 0. For
  // example, CycleCount 3 gives cycles 1 to 3 and completion cycle 4, while a program that does
  // not run puts the completion in cycle 1.
  for (int k = kFirstProgramSlot; k < kFirstCompletionSlot; ++k)
    programRuns_ = programRuns_ || plans_[k].mode != StepMode::kNone;
  programRuns_ = programRuns_ && cycleCount_ > 0;
  completionCycle_ = programRuns_ ? std::min(cycleCount_ + 1, kMaxCycle) : 1;
  if (phase_ == RunPhase::kCalibrating) {
    accuracy_.OnCalibrationStop(0);  // a test instead: the calibration is dropped
    ++calibrationsAbandoned_;
  }
  // Simulation time counts from the latest clock time seen, so the first AdvanceTo after the start
  // simulates only the time passed since then.
  startMs_ = lastMs_;
  simTicks_ = 0;
  // The value -1 makes NextSlot begin at slot 0 in cycle 0.
  slot_ = -1;
  cycle_ = 0;
  calStep_ = 0;
  phase_ = RunPhase::kRunning;
  if (NextSlot()) {
    BeginStep();
  } else {
    // With every slot empty, the run consists of its "    END" record alone.
    FinishRun();
  }
}

void ProgramRunner::Stop() {
  // The interrupted step's last sample is stored; there is no "    END" for a stopped test.
  if (phase_ == RunPhase::kRunning && storedAt_ != ticks_) Store();
  if (phase_ == RunPhase::kCalibrating) {
    // The accuracy model judges completion; every stop it does not accept counts as abandoned.
    const bool completed = accuracy_.OnCalibrationStop(calStep_);
    ++(completed ? calibrationsCompleted_ : calibrationsAbandoned_);
    if (config_.log) {
      config_.log(completed ? "calibration completed: the readings and the setter are corrected"
                            : "calibration stopped at step " + std::to_string(calStep_) +
                                  ": nothing changed");
    }
  }
  phase_ = RunPhase::kIdle;
  calStep_ = 0;
  amperes_ = readAmperes_ = 0;
  inPulse_ = false;
  // The readings fall back to the open-circuit voltage with no current.
  volts_ = object_->Emf();
  readVolts_ = ReadVolts(volts_);
}

// Walks forward from the current slot, carrying the cycle. Reaching the first program slot starts
// cycle 1 or, when the program does not run, jumps to the completion slots; reaching the first
// completion slot loops back while cycles remain. For example, CycleCount 2 with only slot 5
// filled runs slot 5 in cycles 1 and 2, then the completion slots in cycle 3.
bool ProgramRunner::NextSlot() {
  int slot = slot_;
  std::uint32_t cycle = cycle_;
  while (true) {
    ++slot;
    if (slot == kFirstProgramSlot) {
      if (programRuns_) {
        cycle = 1;
      } else {
        slot = kFirstCompletionSlot;
        cycle = completionCycle_;
      }
    } else if (slot == kFirstCompletionSlot) {
      if (cycle < cycleCount_) {
        ++cycle;
        // This jump back skips the branch above, so slot kFirstProgramSlot itself is checked in
        // the new cycle.
        slot = kFirstProgramSlot;
      } else {
        cycle = completionCycle_;
      }
    }
    // Returning false leaves slot_ and cycle_ at the step just ended, and FinishRun's record uses
    // that cycle.
    if (slot >= static_cast<int>(kSlotCount)) return false;
    if (plans_[static_cast<std::size_t>(slot)].mode != StepMode::kNone) {
      slot_ = slot;
      cycle_ = cycle;
      return true;
    }
  }
}

void ProgramRunner::BeginStep() {
  plan_ = plans_[static_cast<std::size_t>(slot_)];
  // A negative range keeps the range of the step before.
  if (plan_.range >= 0) range_ = plan_.range;
  ticks_ = 0;
  // UINT64_MAX marks that nothing has been stored in this step yet.
  storedAt_ = UINT64_MAX;
  wasInPulse_ = false;
  deltaVolts_ = 0;
  newDelta_ = false;
  // Set to INT_MIN so that the first sample with current flowing sets the -dU peak.
  peakCount_ = INT_MIN;
  // Sampled before startCount_ is taken, so the start level includes the new step's own current.
  // The record stored below lies at the same simulated moment as the previous step's last record.
  Sample();
  startCount_ = VoltsCount(readVolts_);
  schedule_.StartStep();
  Store();
}

void ProgramRunner::Tick() {
  // The object takes the previous sample's current for the whole tick; the next Sample then sets
  // the new current.
  object_->Advance(amperes_, kSecondsPerTick);
  ++ticks_;
  ++simTicks_;
  Sample();
  if (StepEnded()) {
    // The step's last sample is stored whatever the schedule says, unless it was already stored.
    if (storedAt_ != ticks_) Store();
    if (NextSlot()) {
      BeginStep();
    } else {
      FinishRun();
    }
    return;
  }
  if (schedule_.Due(ticks_, VoltsCount(readVolts_), CountInRange(readAmperes_, range_), newDelta_,
                    inPulse_)) {
    Store();
  }
}

void ProgramRunner::Sample() {
  inPulse_ = false;
  if (plan_.esrPeriodUnits > 0) {
    // The current flows for the period, then is cut for the pulse, over and over.
    const auto units = static_cast<std::int64_t>(ticks_ << kClockShift);
    inPulse_ = units % (plan_.esrPeriodUnits + plan_.esrPulseUnits) >= plan_.esrPeriodUnits;
  }
  // The share of the step's time limit that has passed, from 0 to 1, handed to StepCurrent; it
  // stays 1 throughout when the step has no limit.
  const double fraction =
      plan_.limitTicks > 0
          ? std::min(1.0, static_cast<double>(ticks_) / static_cast<double>(plan_.limitTicks))
          : 1.0;
  amperes_ =
      inPulse_ ? 0 : StepCurrent(plan_, range_, fraction, *object_, accuracy_.Setter(range_));
  // Terminal voltage in the Object model: Emf plus the current times the series resistance.
  volts_ = object_->Emf() + amperes_ * object_->Resistance();
  readVolts_ = ReadVolts(volts_);
  readAmperes_ = accuracy_.Amperes(amperes_, range_);
  if (inPulse_) {
    // The voltage just before the cut, at the same moment: the current still flowing.
    if (!wasInPulse_) flowVolts_ = ReadVolts(object_->Emf() + flowAmperes_ * object_->Resistance());
    pulseVolts_ = readVolts_;
  } else {
    // The voltage step of a pulse: from the last sample before the cut to its last sample.
    if (wasInPulse_) {
      // For example, 3.750 V just before the cut and 3.700 V at the pulse's last sample give a
      // step of 0.050 V. newDelta_ is passed to the schedule until a record is stored.
      deltaVolts_ = std::fabs(flowVolts_ - pulseVolts_);
      newDelta_ = true;
    }
    flowVolts_ = readVolts_;
    flowAmperes_ = amperes_;
    flowReadAmperes_ = readAmperes_;
    // The -dU peak follows only samples taken with current flowing.
    peakCount_ = std::max(peakCount_, VoltsCount(readVolts_));
  }
  wasInPulse_ = inPulse_;
}

bool ProgramRunner::StepEnded() const {
  // A duration step ends on its time alone; none of the other conditions apply to it.
  if (plan_.durationStep) return ticks_ >= plan_.limitTicks;
  if (plan_.limitTicks > 0 && ticks_ >= plan_.limitTicks) return true;
  if (inPulse_) return false;  // the levels are those of the step's current, not of the cut
  const int count = VoltsCount(readVolts_);
  const int end = plan_.endCount;
  switch (plan_.voltageEnd) {
    case VoltageEnd::kNone:
      break;
    case VoltageEnd::kRising:
      if (count >= end) return true;
      break;
    case VoltageEnd::kFalling:
      if (count <= end) return true;
      break;
    case VoltageEnd::kMagnitude:
      if (std::abs(count) <= end) return true;
      break;
    case VoltageEnd::kFromStart:
      // The direction depends on where the step started: a start above the end level ends when U
      // falls to it, and a start below ends when U rises to it.
      if (startCount_ > end ? count <= end : count >= end) return true;
      break;
  }
  // Ends once U has dropped minusDuCount_ counts below its peak, only for -dU steps and only when
  // the command gave a positive count.
  if (plan_.minusDu && minusDuCount_ > 0 && peakCount_ - count >= minusDuCount_) return true;
  if (plan_.currentEnd && CountInRange(readAmperes_, range_) <= plan_.endCurrentCount) return true;
  return false;
}

void ProgramRunner::Store() {
  // A record inside a pulse (only ever a step's last) carries the step's current.
  const double amperes = ReadCurrent();
  Record record;
  record.mode = StepModeCode(plan_, readVolts_, amperes);
  record.cycle = cycle_;
  SetStepTime(record, ticks_);
  record.voltage = VoltageWord(readVolts_);
  record.voltageStep = VoltageStepWord(deltaVolts_);
  record.current = RecordCurrentWord(amperes, range_);
  // The sign travels as a flag beside the current word; a negative current whose word is zero
  // under the mask 0x1FFF is not flagged.
  record.negativeCurrent = amperes < 0 && (record.current & 0x1FFF) != 0;
  record.esrPeriod = plan_.esrPeriod;
  record.esrPulse = plan_.esrPulse;
  outbox_.push_back(record);
  storedAt_ = ticks_;
  // Clearing newDelta_ means a pulse's voltage step triggers at most one record.
  newDelta_ = false;
  schedule_.Taken(VoltsCount(readVolts_), CountInRange(amperes, range_));
}

void ProgramRunner::FinishRun() {
  // The end record shows the object at rest: zero current and its open-circuit voltage as read, in
  // the cycle of the last step run.
  amperes_ = readAmperes_ = 0;
  inPulse_ = false;
  volts_ = object_->Emf();
  readVolts_ = ReadVolts(volts_);
  Record record;
  record.mode = kModeEnd;
  record.cycle = cycle_;
  record.voltage = VoltageWord(readVolts_);
  record.current = RecordCurrentWord(0, range_);
  outbox_.push_back(record);
  // From here Live reports "    END" until OnStatusSent is told that no records remain stored.
  phase_ = RunPhase::kEnded;
}

}  // namespace rod::sim

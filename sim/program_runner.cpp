#include "sim/program_runner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "sim/step_control.h"
#include "sim/wire.h"

namespace rod::sim {

namespace {

constexpr int kFirstProgramSlot = 2;
constexpr int kFirstCompletionSlot = 37;
constexpr std::uint32_t kMaxCycle = 0xFFFFFF;
constexpr std::uint8_t kFirstCalibrationStep = 130;
constexpr std::uint8_t kLastCalibrationStep = 186;
constexpr std::uint8_t kCalibrationAccepted = 0x01;  // StatusFrame calibration status, bit 0
constexpr double kMaxSpeed = 10000;

int CountInRange(double amperes, int range) {
  return static_cast<int>(std::lround(std::fabs(amperes) / AmperesPerCountInRange(range)));
}

}  // namespace

ProgramRunner::ProgramRunner(RunnerConfig config, std::unique_ptr<Object> object)
    : config_(config), object_(std::move(object)), accuracy_(config.errors) {
  config_.speed = std::clamp(config_.speed, 0.0, kMaxSpeed);
  schedule_ = RawSchedule(kRawOnChange, config_.change_volts);
  volts_ = object_->Emf();
  read_volts_ = ReadVolts(volts_);
}

void ProgramRunner::AdvanceTo(std::int64_t ms, std::vector<Record>& taken) {
  last_ms_ = std::max(last_ms_, ms);
  if (phase_ == RunPhase::kRunning) {
    const double elapsed = static_cast<double>(last_ms_ - start_ms_) * config_.speed *
                           static_cast<double>(kUnitsPerMs) / static_cast<double>(1 << kClockShift);
    const auto target = static_cast<std::uint64_t>(std::floor(elapsed));
    std::uint64_t budget = config_.max_ticks_per_call > 0 ? config_.max_ticks_per_call : UINT64_MAX;
    while (phase_ == RunPhase::kRunning && sim_ticks_ < target && budget > 0) {
      Tick();
      --budget;
    }
  }
  taken.insert(taken.end(), outbox_.begin(), outbox_.end());
  outbox_.clear();
}

void ProgramRunner::OnCommand(std::span<const std::uint8_t> frame) {
  const std::optional<CommandFrameContent> command = DecodeCommandFrame(frame);
  if (!command) {
    ++commands_ignored_;
    return;
  }
  switch (command->run_command) {
    case kRunStart:
      // A running program is not replaced: it must be stopped first.
      if (phase_ == RunPhase::kRunning) {
        ++commands_ignored_;
        return;
      }
      Start(*command);
      return;
    case kRunStop:
      Stop();
      return;
    case kRunNone:
      if (command->cal_step == 0) return;  // the program alone: nothing to do until a start
      if (phase_ == RunPhase::kRunning || command->cal_step < kFirstCalibrationStep ||
          command->cal_step > kLastCalibrationStep) {
        ++commands_ignored_;
        return;
      }
      if (config_.log && (phase_ != RunPhase::kCalibrating || cal_step_ != command->cal_step)) {
        // The technician's external meters: what they show at this step.
        if (auto shown = accuracy_.ReferenceMeterText(command->cal_step))
          config_.log("calibration step " + std::to_string(command->cal_step) +
                      ": the reference meter shows " + *shown);
      }
      phase_ = RunPhase::kCalibrating;
      cal_step_ = command->cal_step;
      cal_value_ = command->cal_value;
      accuracy_.OnCalibrationStep(cal_step_, cal_value_);
      return;
    default:
      ++commands_ignored_;
      return;
  }
}

void ProgramRunner::OnStatusSent(std::size_t stored_records) {
  // "    END" stays until the application has been shown it with every record delivered, so
  // that even a test shorter than a status period shows it a mode other than idle.
  if (phase_ == RunPhase::kEnded && stored_records == 0) phase_ = RunPhase::kIdle;
}

LiveValues ProgramRunner::Live() const {
  LiveValues live;
  live.cycle = cycle_;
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
      volts = ReadVolts(accuracy_.CalibrationVolts(cal_step_, object_->Emf()));
      if (const auto point = CalibrationCurrent(cal_step_)) {
        range = point->range;
        amperes = accuracy_.Amperes(accuracy_.CalibrationAmperes(cal_step_), range);
      }
      break;
    case RunPhase::kRunning:
      live.mode = ModeNow();
      volts = read_volts_;
      amperes = read_amperes_;
      break;
  }
  live.voltage = VoltageWord(volts);
  live.voltage_step = VoltageStepWord(delta_volts_);
  live.current = StatusCurrentWord(amperes, range);
  return live;
}

std::uint8_t ProgramRunner::ModeNow() const {
  if (in_pulse_) return flow_read_amperes_ >= 0 ? kModeEsrCharge : kModeEsrDischarge;
  return StepModeCode(plan_, read_volts_, read_amperes_);
}

void ProgramRunner::Start(const CommandFrameContent& command) {
  for (std::size_t k = 0; k < kSlotCount; ++k)
    plans_[k] = PlanStep(command.steps[k]);
  cycle_count_ = command.cycle_count;
  minus_du_count_ = command.minus_du;
  schedule_ = RawSchedule(command.raw_period, config_.change_volts);
  program_runs_ = false;
  for (int k = kFirstProgramSlot; k < kFirstCompletionSlot; ++k)
    program_runs_ = program_runs_ || plans_[k].mode != StepMode::kNone;
  program_runs_ = program_runs_ && cycle_count_ > 0;
  completion_cycle_ = program_runs_ ? std::min(cycle_count_ + 1, kMaxCycle) : 1;
  if (phase_ == RunPhase::kCalibrating) {
    accuracy_.OnCalibrationStop(0);  // a test instead: the calibration is dropped
    ++calibrations_abandoned_;
  }
  start_ms_ = last_ms_;
  sim_ticks_ = 0;
  slot_ = -1;
  cycle_ = 0;
  cal_step_ = 0;
  phase_ = RunPhase::kRunning;
  if (NextSlot()) {
    BeginStep();
  } else {
    FinishRun();
  }
}

void ProgramRunner::Stop() {
  // The interrupted step's last sample is stored; there is no "    END" for a stopped test.
  if (phase_ == RunPhase::kRunning && stored_at_ != ticks_) Store();
  if (phase_ == RunPhase::kCalibrating) {
    const bool completed = accuracy_.OnCalibrationStop(cal_step_);
    ++(completed ? calibrations_completed_ : calibrations_abandoned_);
    if (config_.log) {
      config_.log(completed ? "calibration completed: the readings and the setter are corrected"
                            : "calibration stopped at step " + std::to_string(cal_step_) +
                                  ": nothing changed");
    }
  }
  phase_ = RunPhase::kIdle;
  cal_step_ = 0;
  amperes_ = read_amperes_ = 0;
  in_pulse_ = false;
  volts_ = object_->Emf();
  read_volts_ = ReadVolts(volts_);
}

bool ProgramRunner::NextSlot() {
  int slot = slot_;
  std::uint32_t cycle = cycle_;
  while (true) {
    ++slot;
    if (slot == kFirstProgramSlot) {
      if (program_runs_) {
        cycle = 1;
      } else {
        slot = kFirstCompletionSlot;
        cycle = completion_cycle_;
      }
    } else if (slot == kFirstCompletionSlot) {
      if (cycle < cycle_count_) {
        ++cycle;
        slot = kFirstProgramSlot;
      } else {
        cycle = completion_cycle_;
      }
    }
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
  if (plan_.range >= 0) range_ = plan_.range;
  ticks_ = 0;
  stored_at_ = UINT64_MAX;
  was_in_pulse_ = false;
  delta_volts_ = 0;
  new_delta_ = false;
  peak_count_ = INT_MIN;
  Sample();
  start_count_ = VoltsCount(read_volts_);
  schedule_.StartStep();
  Store();
}

void ProgramRunner::Tick() {
  object_->Advance(amperes_, kSecondsPerTick);
  ++ticks_;
  ++sim_ticks_;
  Sample();
  if (StepEnded()) {
    if (stored_at_ != ticks_) Store();
    if (NextSlot()) {
      BeginStep();
    } else {
      FinishRun();
    }
    return;
  }
  if (schedule_.Due(ticks_, VoltsCount(read_volts_), CountInRange(read_amperes_, range_),
                    new_delta_, in_pulse_)) {
    Store();
  }
}

void ProgramRunner::Sample() {
  in_pulse_ = false;
  if (plan_.esr_period_units > 0) {
    // The current flows for the period, then is cut for the pulse, over and over.
    const auto units = static_cast<std::int64_t>(ticks_ << kClockShift);
    in_pulse_ = units % (plan_.esr_period_units + plan_.esr_pulse_units) >= plan_.esr_period_units;
  }
  const double fraction =
      plan_.limit_ticks > 0
          ? std::min(1.0, static_cast<double>(ticks_) / static_cast<double>(plan_.limit_ticks))
          : 1.0;
  amperes_ =
      in_pulse_ ? 0 : StepCurrent(plan_, range_, fraction, *object_, accuracy_.Setter(range_));
  volts_ = object_->Emf() + amperes_ * object_->Resistance();
  read_volts_ = ReadVolts(volts_);
  read_amperes_ = accuracy_.Amperes(amperes_, range_);
  if (in_pulse_) {
    // The voltage just before the cut, at the same moment: the current still flowing.
    if (!was_in_pulse_)
      flow_volts_ = ReadVolts(object_->Emf() + flow_amperes_ * object_->Resistance());
    pulse_volts_ = read_volts_;
  } else {
    // The voltage step of a pulse: from the last sample before the cut to its last sample.
    if (was_in_pulse_) {
      delta_volts_ = std::fabs(flow_volts_ - pulse_volts_);
      new_delta_ = true;
    }
    flow_volts_ = read_volts_;
    flow_amperes_ = amperes_;
    flow_read_amperes_ = read_amperes_;
    peak_count_ = std::max(peak_count_, VoltsCount(read_volts_));
  }
  was_in_pulse_ = in_pulse_;
}

bool ProgramRunner::StepEnded() const {
  if (plan_.duration_step) return ticks_ >= plan_.limit_ticks;
  if (plan_.limit_ticks > 0 && ticks_ >= plan_.limit_ticks) return true;
  if (in_pulse_) return false;  // the levels are those of the step's current, not of the cut
  const int count = VoltsCount(read_volts_);
  const int end = plan_.end_count;
  switch (plan_.voltage_end) {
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
      if (start_count_ > end ? count <= end : count >= end) return true;
      break;
  }
  if (plan_.minus_du && minus_du_count_ > 0 && peak_count_ - count >= minus_du_count_) return true;
  if (plan_.current_end && CountInRange(read_amperes_, range_) <= plan_.end_current_count)
    return true;
  return false;
}

void ProgramRunner::Store() {
  // A record inside a pulse (only ever a step's last) carries the step's current.
  const double amperes = ReadCurrent();
  Record record;
  record.mode = StepModeCode(plan_, read_volts_, amperes);
  record.cycle = cycle_;
  SetStepTime(record, ticks_);
  record.voltage = VoltageWord(read_volts_);
  record.voltage_step = VoltageStepWord(delta_volts_);
  record.current = RecordCurrentWord(amperes, range_);
  record.negative_current = amperes < 0 && (record.current & 0x1FFF) != 0;
  record.esr_period = plan_.esr_period;
  record.esr_pulse = plan_.esr_pulse;
  outbox_.push_back(record);
  stored_at_ = ticks_;
  new_delta_ = false;
  schedule_.Taken(VoltsCount(read_volts_), CountInRange(amperes, range_));
}

void ProgramRunner::FinishRun() {
  amperes_ = read_amperes_ = 0;
  in_pulse_ = false;
  volts_ = object_->Emf();
  read_volts_ = ReadVolts(volts_);
  Record record;
  record.mode = kModeEnd;
  record.cycle = cycle_;
  record.voltage = VoltageWord(read_volts_);
  record.current = RecordCurrentWord(0, range_);
  outbox_.push_back(record);
  phase_ = RunPhase::kEnded;
}

}  // namespace rod::sim

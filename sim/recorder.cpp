#include "sim/recorder.h"

#include <algorithm>

#include "sim/wire.h"

namespace rod::sim {

namespace {

constexpr std::uint8_t kChargeCc = 0x42;
constexpr std::uint8_t kDischargeCc = 0x48;

}  // namespace

Recorder::Recorder(RecorderConfig config) : config_(config) {
  config_.step_ms = std::max<std::int64_t>(config_.step_ms, 1);
  if (config_.records_per_second > 0) {
    live_.mode = kChargeCc;
    live_.cycle = config_.first_cycle;
    live_.voltage = VoltageWord(config_.low_volts);
  }
}

Record Recorder::Sample(std::int64_t ms) const {
  const std::int64_t step = ms / config_.step_ms;
  const std::int64_t in_step = ms % config_.step_ms;
  const bool charging = step % 2 == 0;
  const double progress = static_cast<double>(in_step) / static_cast<double>(config_.step_ms);
  const double span = config_.high_volts - config_.low_volts;
  Record record;
  record.mode = charging ? kChargeCc : kDischargeCc;
  record.cycle = static_cast<std::uint32_t>(config_.first_cycle + step / 2);
  SetStepTime(record, static_cast<std::uint64_t>(in_step) * kUnitsPerMs >> kClockShift);
  SetVoltage(record,
             charging ? config_.low_volts + span * progress : config_.high_volts - span * progress);
  SetCurrent(record, charging ? config_.current_amperes : -config_.current_amperes);
  return record;
}

void Recorder::AdvanceTo(std::int64_t ms, std::vector<Record>& taken) {
  if (config_.records_per_second <= 0) return;
  while (true) {
    const std::int64_t at = next_sample_ * 1000 / config_.records_per_second;
    if (at > ms) break;
    const Record record = Sample(at);
    taken.push_back(record);
    live_.mode = record.mode;
    live_.cycle = record.cycle;
    live_.voltage = record.voltage;
    const double amperes =
        record.negative_current ? -config_.current_amperes : config_.current_amperes;
    live_.current = StatusCurrentWord(amperes, RangeFor(amperes));
    ++next_sample_;
  }
}

}  // namespace rod::sim

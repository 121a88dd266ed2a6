/*
 * Generates the demo records as a function of instrument time alone. Sample builds the record for
 * a given millisecond from the step index and the position within the step. AdvanceTo walks the
 * sample times up to the requested time, appending each record and copying it into the live status
 * values.
 */
#include "sim/recorder.h"

#include <algorithm>

#include "sim/wire.h"

namespace rod::sim {

namespace {

constexpr std::uint8_t kChargeCc = 0x42;
constexpr std::uint8_t kDischargeCc = 0x48;

}  // namespace

Recorder::Recorder(RecorderConfig config) : config_(config) {
  // At least 1 ms, so the division and modulo in Sample never divide by zero.
  config_.stepMs = std::max<std::int64_t>(config_.stepMs, 1);
  // With no records the live values keep their idle defaults.
  if (config_.recordsPerSecond > 0) {
    live_.mode = kChargeCc;
    live_.cycle = config_.firstCycle;
    live_.voltage = VoltageWord(config_.lowVolts);
  }
}

Record Recorder::Sample(std::int64_t ms) const {
  const std::int64_t step = ms / config_.stepMs;
  const std::int64_t inStep = ms % config_.stepMs;
  // Even steps charge, odd ones discharge. With defaults, ms 150000 gives step 2, cycle
  // firstCycle+1, progress 0.5, 3.6 V.
  const bool charging = step % 2 == 0;
  const double progress = static_cast<double>(inStep) / static_cast<double>(config_.stepMs);
  const double span = config_.highVolts - config_.lowVolts;
  Record record;
  record.mode = charging ? kChargeCc : kDischargeCc;
  record.cycle = static_cast<std::uint32_t>(config_.firstCycle + step / 2);
  SetStepTime(record, static_cast<std::uint64_t>(inStep) * kUnitsPerMs >> kClockShift);
  SetVoltage(record,
             charging ? config_.lowVolts + span * progress : config_.highVolts - span * progress);
  SetCurrent(record, charging ? config_.currentAmperes : -config_.currentAmperes);
  return record;
}

void Recorder::AdvanceTo(std::int64_t ms, std::vector<Record>& taken) {
  if (config_.recordsPerSecond <= 0) return;
  while (true) {
    // Computed from the index each time, so times never drift: rate 3 gives 0, 333, 666, 1000 ms.
    const std::int64_t at = nextSample_ * 1000 / config_.recordsPerSecond;
    if (at > ms) break;
    const Record record = Sample(at);
    taken.push_back(record);
    live_.mode = record.mode;
    live_.cycle = record.cycle;
    live_.voltage = record.voltage;
    const double amperes =
        record.negativeCurrent ? -config_.currentAmperes : config_.currentAmperes;
    live_.current = StatusCurrentWord(amperes, RangeFor(amperes));
    ++nextSample_;
  }
}

}  // namespace rod::sim

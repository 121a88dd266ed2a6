#pragma once
// The demo source: takes `recordsPerSecond` records a second, alternating charge and discharge
// steps at a constant current with a voltage that climbs and falls slowly, one cycle being one
// charge and one discharge. Enough to exercise steps, cycles and the data path end to end.

#include "sim/record_source.h"

namespace rod::sim {

struct RecorderConfig {
  std::int64_t recordsPerSecond = 10;  // 0 = no records: the instrument stays idle
  std::int64_t stepMs = 60000;         // length of each charge and discharge step
  double currentAmperes = 0.5;         // charge current; the discharge uses the same magnitude
  double lowVolts = 3.0;               // voltage at the start of a charge
  double highVolts = 4.2;              // voltage at the end of a charge
  std::uint32_t firstCycle = 1;
};

class Recorder : public RecordSource {
 public:
  explicit Recorder(RecorderConfig config);
  void AdvanceTo(std::int64_t ms, std::vector<Record>& taken) override;
  LiveValues Live() const override { return live_; }

 private:
  Record Sample(std::int64_t ms) const;
  RecorderConfig config_;
  std::int64_t nextSample_ = 0;  // index of the next sample; taken at index * 1000 / rate ms
  LiveValues live_;
};

}  // namespace rod::sim

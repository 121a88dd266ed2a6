#include "sim/object.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace rod::sim {

namespace {

// Open-circuit voltage of a cobalt-oxide cell at 0, 5, 10, ... 100 % charge.
constexpr double kOcv[] = {3.000, 3.450, 3.550, 3.600, 3.650, 3.680, 3.700,
                           3.720, 3.740, 3.770, 3.800, 3.830, 3.860, 3.895,
                           3.930, 3.965, 4.000, 4.040, 4.080, 4.135, 4.200};
constexpr int kOcvSteps = static_cast<int>(std::size(kOcv)) - 1;
// Beyond the table the voltage runs away: 0.15 V per % below empty, 0.1 V per % above full.
constexpr double kBelowEmptySlope = 15.0;
constexpr double kAboveFullSlope = 10.0;

}  // namespace

double LiIonOpenCircuitVolts(double stateOfCharge) {
  if (stateOfCharge <= 0) return kOcv[0] + kBelowEmptySlope * stateOfCharge;
  if (stateOfCharge >= 1) return kOcv[kOcvSteps] + kAboveFullSlope * (stateOfCharge - 1);
  const double at = stateOfCharge * kOcvSteps;
  const int low = std::min(static_cast<int>(at), kOcvSteps - 1);
  const double fraction = at - low;
  return kOcv[low] + (kOcv[low + 1] - kOcv[low]) * fraction;
}

LiIonCell::LiIonCell(LiIonConfig config) : config_(config), soc_(config.stateOfCharge) {}

double LiIonCell::Emf() const {
  return LiIonOpenCircuitVolts(soc_) + rcVolts_;
}

void LiIonCell::Advance(double amperes, double seconds) {
  soc_ += amperes * seconds / (3.6 * config_.capacityMah);
  // The RC pair relaxes toward I x R1 with its time constant; exact for a current held over
  // the step.
  if (seconds != decaySeconds_) {
    decaySeconds_ = seconds;
    decay_ = -std::expm1(-seconds / (config_.rcOhms * config_.rcFarads));
  }
  rcVolts_ += (amperes * config_.rcOhms - rcVolts_) * decay_;
}

void Supercapacitor::Advance(double amperes, double seconds) {
  // C dV/dt = I - V / R_leak, solved exactly for a current held over the step.
  if (seconds != decaySeconds_) {
    decaySeconds_ = seconds;
    decay_ = -std::expm1(-seconds / (config_.leakageOhms * config_.farads));
  }
  volts_ += (amperes * config_.leakageOhms - volts_) * decay_;
}

}  // namespace rod::sim

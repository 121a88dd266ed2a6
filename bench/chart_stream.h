#pragma once
// A stream of measurement points as a Li-ion cell test delivers them: cycles of a
// constant-current charge, a constant-voltage hold, a relaxation, a constant-current
// discharge and a relaxation, each step's time starting again at 0, a point every 0.2 s.

#include <cmath>
#include <cstdint>
#include <vector>

namespace rod::bench {

struct StreamPoint {
  std::uint32_t cycle;
  std::uint8_t mode;
  double esr;
  float current, voltage, seconds;
};

inline std::vector<StreamPoint> CellCycles(std::size_t count) {
  struct Step {
    std::uint8_t mode;
    double seconds;
    double current;  // A
  };
  const Step steps[] = {
      {0x42, 5400, 0.2}, {0x46, 1800, 0.05}, {0x40, 600, 0}, {0x48, 5400, -0.2}, {0x41, 600, 0}};
  std::vector<StreamPoint> out;
  out.reserve(count);
  constexpr double kPeriod = 0.2;
  double charge = 0.3;  // state of charge, 0..1
  for (std::uint32_t cycle = 1; out.size() < count; ++cycle) {
    for (const Step& s : steps) {
      for (double t = 0; t < s.seconds && out.size() < count; t += kPeriod) {
        charge += s.current * kPeriod / (3600 * 0.3);
        charge = std::fmin(1.0, std::fmax(0.0, charge));
        const double u = 3.0 + 1.2 * charge - 0.15 * std::exp(-12 * charge) + 0.05 * s.current;
        const double esr = static_cast<int>(t / kPeriod) % 50 == 0 && s.current != 0 ? 0.05 : 0;
        out.push_back({cycle, s.mode, esr, static_cast<float>(s.current), static_cast<float>(u),
                       static_cast<float>(t)});
      }
    }
  }
  return out;
}

}  // namespace rod::bench

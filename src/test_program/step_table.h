#pragma once
// The test program in memory: 40 step slots in fixed roles (2 preparation steps, 35 program
// steps repeated `Cycles` times, 3 completion steps), the cycle count and the "-dU"
// criterion. The step editor writes it from the "Задачи" page; the command frame packs it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rod::program {

// The item index of a row's mode list; the instrument receives the same numbers.
enum class StepMode : std::uint8_t {
  None = 0,
  ChargeCC,
  ChargeCP,
  ChargeCV,
  DischargeCC,
  DischargeCP,
  DischargeCR,
  DischargeCV,
  Relaxation,
  SweepU,
  SweepI,
  SweepP,
  SweepR,
  SelfDischarge,
  RecorderU,
};
inline constexpr int kStepModeCount = 15;

// The item index of a row's current range list; also the instrument's range code.
enum class CurrentRange : std::uint8_t {
  k2_5A = 0,
  k500mA,
  k100mA,
  k20mA,
  k5mA,
  k1mA,
  k200uA,
  k50uA,
};
inline constexpr int kCurrentRangeCount = 8;

// One step. Values are in base units (A, V, W, Ohm, s) as 32-bit floats; every field the
// mode does not use, and every value whose entry failed its check, is 0.
struct StepSlot {
  std::uint8_t Md = 0;  // StepMode
  float Vl = 0;
  float Prm1 = 0;
  float Prm2 = 0;
  std::uint8_t dU = 0;     // 1: the step also ends on the "-dU" criterion (modes 1, 2)
  std::uint8_t ESR = 0;    // ESR period item index, 0..15 (modes 1, 2, 4, 5, 6)
  std::uint8_t ESRMd = 0;  // ESR duration item index, 0..14 (modes 1, 2, 4, 5, 6)
  std::uint8_t IRng = 0;   // CurrentRange (mode 9)
  std::string Description;
  friend bool operator==(const StepSlot&, const StepSlot&) = default;
};

inline constexpr std::size_t kSlotCount = 40;
inline constexpr std::uint32_t kMaxCycles = 16777215;  // 2^24 - 1

struct StepTable {
  std::array<StepSlot, kSlotCount> Slots{};  // index 0 is slot 1
  std::uint32_t Cycles = 0;                  // 1 .. kMaxCycles, 0 when not valid
  float DuCriterion = 0;                     // volts, 0.00199999 .. 1, 0 when not valid
};

}  // namespace rod::program

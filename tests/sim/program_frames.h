#pragma once
// CommandFrames for the simulator's tests, put together field by field: the StepRecords in the
// instrument's units from physical values (counts rounded, which the tests' values make exact),
// the run parameters and the five closing sums.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/object.h"
#include "sim/program_runner.h"
#include "sim/record.h"

namespace rod::sim::testing {

struct Slot {
  std::uint8_t mode = 0;  // with bit 7 for "-dU"
  std::uint32_t x = 0;
  std::uint16_t y = 0;
  std::uint32_t z = 0;
  std::uint8_t w = 0;
};

// Instrument units.
std::uint32_t Ticks(double seconds);                // trunc(s / 0.0065536)
std::uint16_t Fine(double volts);                   // count of 1/6400 V, sign in bit 15
std::uint16_t Coarse(double volts, int range = 0);  // count of 1/800 V, range, sign
std::uint16_t Amps(double amperes, int range);      // sign, range, 12-bit count
std::uint32_t Watts(double watts, int range);       // 24 bits: sign, range, 20-bit count
std::uint16_t SweepWatts(double watts, int range);  // 16 bits: sign, range, count / 64
std::uint16_t Load(double ohms, int range);         // constant-resistance conductance word
std::uint16_t SweepLoad(double ohms, int range);    // resistance sweep conductance word

// Slots by mode; `esr` and `pulse` are the ESR period and pulse indices.
Slot ChargeCC(double amperes, int range, double end_volts, double limit_s, bool du = false,
              int esr = 0, int pulse = 0);
Slot DischargeCC(double amperes, int range, double end_volts, double limit_s, int esr = 0,
                 int pulse = 0);
Slot ChargeCP(double watts, int range, double end_volts, double limit_s, bool du = false);
Slot DischargeCP(double watts, int range, double end_volts, double limit_s);
Slot DischargeCR(double ohms, int range, double end_volts, double limit_s, int esr = 0,
                 int pulse = 0);
Slot ChargeCV(double volts, int range, double endAmperes, double limit_s);
Slot DischargeCV(double volts, int range, double endAmperes, double limit_s);
Slot Relaxation(double seconds);
Slot SweepU(double seconds, double from, double to, int range);
Slot SweepI(double seconds, double from, double to, int range);
Slot SweepP(double seconds, double from, double to, int range);
Slot SweepR(double seconds, double from, double to, int range);
Slot SelfDischarge(double end_volts, double limit_s);
Slot RecorderU(double seconds);

struct Program {
  std::array<Slot, 40> slots{};  // slot k (1..40) at index k - 1
  std::uint32_t cycles = 1;
  std::uint8_t rawPeriod = 5;  // 1 s
  double minus_du_volts = 0.025;

  Slot& Preparation(int row) { return slots[static_cast<std::size_t>(row - 1)]; }
  Slot& Step(int row) { return slots[static_cast<std::size_t>(row + 1)]; }
  Slot& Completion(int row) { return slots[static_cast<std::size_t>(row + 36)]; }
};

// The frame with its sums closed: sum n = n + the 16-bit sum of every byte before it.
std::array<std::uint8_t, 512> Frame(const Program& program, std::uint8_t runCommand,
                                    std::uint8_t calStep = 0, std::uint16_t calValue = 0);
std::array<std::uint8_t, 512> StartFrame(const Program& program);
std::array<std::uint8_t, 512> StopFrame();
void CloseSums(std::array<std::uint8_t, 512>& frame);

// Physical values of a record.
double Volts(const Record& record);
double DeltaVolts(const Record& record);
double Amperes(const Record& record);
double Seconds(const Record& record);

// Starts `program` on `object` and runs it to its end (or `max_seconds` of simulation),
// advancing the runner in irregular slices; every record it stored, in order.
struct ProgramRun {
  std::unique_ptr<ProgramRunner> runner;
  std::vector<Record> records;
};
ProgramRun RunProgram(const Program& program, std::unique_ptr<Object> object, double max_seconds,
                      double speed = 10000);

}  // namespace rod::sim::testing

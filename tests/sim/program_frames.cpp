/*
 * Builds CommandFrames and decodes Records for simulator tests. Encoders turn volts, amperes,
 * watts and ohms into counts with a sign bit and, for most, a range field. Slot builders pack
 * those counts into a step's mode and four fields. Frame lays 40 slots and the run fields into 512
 * bytes and closes them with five chained sums. RunProgram starts a ProgramRunner with such a
 * frame and steps its clock in uneven slices, collecting records until the run ends or a time
 * limit passes.
 */
#include "program_frames.h"

#include <cmath>
#include <cstdlib>

namespace rod::sim::testing {

namespace {

constexpr double kAmpLsb[8] = {625e-6, 125e-6, 25e-6, 5e-6, 1.25e-6, 250e-9, 50e-9, 12.5e-9};
constexpr double kWattLsb[8] = {12.5e-6, 2.5e-6, 0.5e-6, 0.1e-6, 25e-9, 5e-9, 1e-9, 0.25e-9};
constexpr double kLoadK[8] = {4000, 2e4, 1e5, 5e5, 2e6, 1e7, 5e7, 2e8};

// Gives the nearest whole number of counts for the magnitude; the sign is dropped here and callers
// set their own sign bit. For example, 3.0 V at 1/6400 V per count is 19200.
std::uint32_t Count(double magnitude, double perCount) {
  return static_cast<std::uint32_t>(std::lround(std::fabs(magnitude) / perCount));
}

// The ESR choice goes in the low four bits and the pulse choice is multiplied by 16 into the upper
// four.
std::uint8_t EsrByte(int esr, int pulse) {
  return static_cast<std::uint8_t>(esr + 16 * pulse);
}

// Writes value low byte first into bytes bytes starting at at; any higher bits are discarded.
void Put(std::array<std::uint8_t, 512>& frame, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    frame[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// 152.587890625 is 1 / 0.0065536, the inverse of Seconds, and the result is truncated. Ticks(1.0)
// gives 152, which reads back as 0.9961472 s.
std::uint32_t Ticks(double seconds) {
  return static_cast<std::uint32_t>(seconds * 152.587890625);
}

// Uses 1/6400 V per count with bit 15 as the sign. For example, -0.5 V gives 3200 | 0x8000.
std::uint16_t Fine(double volts) {
  return static_cast<std::uint16_t>(Count(volts, 1 / 6400.0) | (volts < 0 ? 0x8000 : 0));
}

std::uint16_t Coarse(double volts, int range) {
  return static_cast<std::uint16_t>(Count(volts, 1 / 800.0) | (range << 12) |
                                    (volts < 0 ? 0x8000 : 0));
}

// The count size depends on the range, and the range sits in bits 12 and up. Amps(0.1, 2) gives
// 0.1 / 25e-6 = 4000, which becomes 4000 | 0x2000.
std::uint16_t Amps(double amperes, int range) {
  return static_cast<std::uint16_t>(Count(amperes, kAmpLsb[range]) | (range << 12) |
                                    (amperes < 0 ? 0x8000 : 0));
}

// This is a 24-bit layout: the count occupies the low 20 bits, the range is shifted to bit 20, and
// bit 23 carries the sign.
std::uint32_t Watts(double watts, int range) {
  return Count(watts, kWattLsb[range]) | (static_cast<std::uint32_t>(range) << 20) |
         (watts < 0 ? 0x800000u : 0u);
}

// Squeezes Watts into 16 bits by dropping the count's low 6 bits and keeping the next 12. The
// range goes in the top 4 bits, and the sign is not carried.
std::uint16_t SweepWatts(double watts, int range) {
  const std::uint32_t v = Watts(watts, range);
  return static_cast<std::uint16_t>((((v & 0xFFFFF) >> 6) & 0xFFF) | (((v >> 20) & 0xF) << 12));
}

// Stores kLoadK over the resistance, so larger counts mean lower resistance. Load(10, 0) is 400.
std::uint16_t Load(double ohms, int range) {
  return static_cast<std::uint16_t>(std::lround(kLoadK[range] / ohms) | (range << 12));
}

// The sweep form uses twice the count of Load for the same resistance.
std::uint16_t SweepLoad(double ohms, int range) {
  return static_cast<std::uint16_t>(std::lround(2 * kLoadK[range] / ohms) | (range << 12));
}

Slot ChargeCC(double amperes, int range, double end_volts, double limit_s, bool du, int esr,
              int pulse) {
  // Uses mode 1, or 0x81 when du is set. The fields are x for the current, y for the end voltage
  // in fine counts, z for the time limit in ticks and w for the ESR and pulse byte.
  return Slot{static_cast<std::uint8_t>(du ? 0x81 : 1), Amps(amperes, range), Fine(end_volts),
              Ticks(limit_s), EsrByte(esr, pulse)};
}

Slot DischargeCC(double amperes, int range, double end_volts, double limit_s, int esr, int pulse) {
  return Slot{4, Amps(amperes, range), Fine(end_volts), Ticks(limit_s), EsrByte(esr, pulse)};
}

Slot ChargeCP(double watts, int range, double end_volts, double limit_s, bool du) {
  return Slot{static_cast<std::uint8_t>(du ? 0x82 : 2), Watts(watts, range), Fine(end_volts),
              Ticks(limit_s), 0};
}

Slot DischargeCP(double watts, int range, double end_volts, double limit_s) {
  return Slot{5, Watts(watts, range), Fine(end_volts), Ticks(limit_s), 0};
}

Slot DischargeCR(double ohms, int range, double end_volts, double limit_s, int esr, int pulse) {
  return Slot{6, Load(ohms, range), Fine(end_volts), Ticks(limit_s), EsrByte(esr, pulse)};
}

Slot ChargeCV(double volts, int range, double endAmperes, double limit_s) {
  // In CV steps, x holds the voltage in coarse counts, and y holds the end current, encoded in the
  // same range.
  return Slot{3, Coarse(volts, range), Amps(endAmperes, range), Ticks(limit_s), 0};
}

Slot DischargeCV(double volts, int range, double endAmperes, double limit_s) {
  return Slot{7, Coarse(volts, range), Amps(endAmperes, range), Ticks(limit_s), 0};
}

Slot Relaxation(double seconds) {
  return Slot{8, Ticks(seconds), 0, 0, 0};
}

Slot SweepU(double seconds, double from, double to, int range) {
  // The voltages use Coarse's default range, and the range argument goes in w instead.
  return Slot{9, Ticks(seconds), Coarse(from), Coarse(to), static_cast<std::uint8_t>(range)};
}

Slot SweepI(double seconds, double from, double to, int range) {
  return Slot{10, Ticks(seconds), Amps(from, range), Amps(to, range), 0};
}

Slot SweepP(double seconds, double from, double to, int range) {
  return Slot{11, Ticks(seconds), SweepWatts(from, range), SweepWatts(to, range), 0};
}

Slot SweepR(double seconds, double from, double to, int range) {
  return Slot{12, Ticks(seconds), SweepLoad(from, range), SweepLoad(to, range), 0};
}

Slot SelfDischarge(double end_volts, double limit_s) {
  return Slot{13, 0, Fine(end_volts), Ticks(limit_s), 0};
}

Slot RecorderU(double seconds) {
  return Slot{14, Ticks(seconds), 0, 0, 0};
}

// Adds bytes 0 to 501. Each of the five 16-bit sums at 502, 504, ..., 510 is n plus the running
// total, and its own two bytes are added before the next sum. Changing any earlier byte therefore
// changes every sum after it.
void CloseSums(std::array<std::uint8_t, 512>& frame) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < 502; ++i)
    sum += frame[i];
  for (unsigned n = 1; n <= 5; ++n) {
    const std::size_t at = 500 + 2 * n;
    Put(frame, at, (n + sum) & 0xFFFF, 2);
    sum += frame[at] + frame[at + 1];
  }
}

std::array<std::uint8_t, 512> Frame(const Program& program, std::uint8_t runCommand,
                                    std::uint8_t calStep, std::uint16_t calValue) {
  std::array<std::uint8_t, 512> frame{};
  frame[0] = 7;
  frame[1] = 1;
  Put(frame, 2, static_cast<std::uint32_t>(program.minus_du_volts * 6400.00064), 2);
  for (std::size_t k = 0; k < 40; ++k) {
    const Slot& slot = program.slots[k];
    // Slot k occupies 12 bytes from offset 4 + 12k, so the 40 slots end at byte 483.
    const std::size_t at = 4 + 12 * k;
    frame[at] = slot.mode;
    Put(frame, at + 1, slot.x, 4);
    Put(frame, at + 5, slot.y, 2);
    Put(frame, at + 7, slot.z, 4);
    frame[at + 11] = slot.w;
  }
  // The cycle count and record period are written only for run command 2, which StartFrame uses.
  // StopFrame's command 1 leaves those bytes zero.
  if (runCommand == 2) {
    Put(frame, 484, program.cycles, 3);
    frame[487] = program.rawPeriod;
  }
  frame[498] = runCommand;
  frame[499] = calStep;
  Put(frame, 500, calValue, 2);
  CloseSums(frame);
  return frame;
}

std::array<std::uint8_t, 512> StartFrame(const Program& program) {
  return Frame(program, 2);
}

std::array<std::uint8_t, 512> StopFrame() {
  return Frame(Program{}, 1);
}

// Reverses Fine: the 15-bit magnitude is read at 1/6400 V per count, and bit 15 gives the sign.
double Volts(const Record& record) {
  const double magnitude = (record.voltage & 0x7FFF) / 6400.0;
  return (record.voltage & 0x8000) != 0 ? -magnitude : magnitude;
}

double DeltaVolts(const Record& record) {
  return (record.voltageStep & 0x7FFF) / 6400.0;
}

double Amperes(const Record& record) {
  // A record's current differs from the slot encoding of Amps. It has a 13-bit count with the
  // range in bits 13 to 15, and its sign is kept separately in negativeCurrent.
  const double magnitude = (record.current & 0x1FFF) * kAmpLsb[record.current >> 13];
  return record.negativeCurrent ? -magnitude : magnitude;
}

double Seconds(const Record& record) {
  return StepTicks(record) * 0.0065536;
}

ProgramRun RunProgram(const Program& program, std::unique_ptr<Object> object, double max_seconds,
                      double speed) {
  RunnerConfig config;
  config.speed = speed;
  ProgramRun run;
  run.runner = std::make_unique<ProgramRunner>(config, std::move(object));
  run.runner->OnCommand(StartFrame(program));
  // Slices of all sizes, so nothing can depend on how the clock is stepped.
  static constexpr std::int64_t kSlices[] = {7, 130, 1000, 33, 1, 420};
  std::int64_t ms = 0;
  for (std::size_t i = 0; run.runner->Phase() == RunPhase::kRunning; ++i) {
    // The limit is checked before each slice, so a run may pass max_seconds by up to one slice of
    // simulated time.
    if (static_cast<double>(run.runner->SimulatedTicks()) * 0.0065536 > max_seconds) break;
    // Slices repeat in a cycle of 7, 130, 1000, 33, 1 and 420 ms, added up into ms.
    ms += kSlices[i % std::size(kSlices)];
    run.runner->AdvanceTo(ms, run.records);
  }
  // The loop stops on either condition, and the runner then gets one more call at the same ms.
  run.runner->AdvanceTo(ms, run.records);
  return run;
}

}  // namespace rod::sim::testing

#pragma once
// What the whole-test runs share: a program file composed in the step rows and saved with
// "Сохранить...", rod-run as a child process, rod-sim's truth file and the results files read
// back by their columns. Everything read here is parsed by the test's own code, so a mistake
// in the application's writers or readers cannot hide itself.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rod::testing {

// One step row as the operator fills it: mode item, then value, parameter 1 and parameter 2
// with their unit positions, ESR period and pulse items (0, 0: no ESR pulses).
struct Entry {
  const char* text = "";
  int unit = 0;
};
struct ProgramStep {
  int slot = 0;  // 0..39: preparation 0-1, program 2-36, completion 37-39
  int mode = 0;
  Entry value, prm1, prm2;
  int esrPeriod = 0;
  int esrPulse = 0;
};

// Composes the program in the step rows, checks that every row is valid, saves it with the
// program's "Сохранить..." and gives the step descriptions (slot order); nothing when a row
// was refused.
std::optional<std::array<std::string, 40>> SaveProgram(const std::filesystem::path& file,
                                                       const std::vector<ProgramStep>& steps,
                                                       const std::string& cycles);

// Runs `executable` with `args` in `directory`, its output going to `log`, until it ends or
// `limitSeconds` pass (then it is killed). `meanwhile` runs every few milliseconds while
// waiting. The exit code, or -1 when it was killed or could not start.
int RunProcess(const std::string& executable, const std::vector<std::string>& args,
               const std::filesystem::path& directory, const std::filesystem::path& log,
               int limitSeconds, const std::function<void()>& meanwhile);

std::string ReadBytes(const std::filesystem::path& file);

// A results file's bytes without the line that holds the start time, the one line that differs
// between two runs of the same test.
std::string WithoutStartTime(const std::string& bytes);

// One line of rod-sim's truth file.
struct TruthRecord {
  std::uint32_t cycle = 0;
  int mode = 0;
  std::uint32_t ticks = 0;
  double u = 0;   // V
  double du = 0;  // V
  double i = 0;   // A
  int esrPeriod = 0;
  int esrPulse = 0;
  double Seconds() const { return ticks * 0.0065536; }
};
struct Truth {
  std::vector<TruthRecord> records;  // in the order the instrument stored them
  int lost = 0;                      // records the full memory could not keep
  bool wellFormed = false;
};
Truth ReadTruth(const std::filesystem::path& file);

// A step as the instrument ran it: its records, from the first (time 0) to the last.
struct TruthStep {
  std::uint32_t cycle = 0;
  int mode = 0;
  std::vector<TruthRecord> records;
  // The charge that flowed, in mAh: the trapezoid rule between records over the time the
  // current was on (an ESR pulse cuts it for the pulse length after each period).
  double ChargeMah() const;
  // The energy, in mWh, by the same rule with U x I.
  double EnergyMwh() const;
};
// The records split where a step's time restarts at 0 (the "    END" record is a step of
// its own).
std::vector<TruthStep> StepsOf(const std::vector<TruthRecord>& records);

// The mnemonic the results files show for the ModeCodes these runs produce.
std::string MnemonicOf(int mode);

// A results file's lines, Windows-1251 decoded; every line must end with CR LF.
struct ResultsFile {
  std::vector<std::string> lines;
  bool crlf = false;  // every line ended by CR LF, no bare LF or CR, nothing after the last
};
ResultsFile ReadResultsFile(const std::filesystem::path& file);

// A field by 1-based inclusive columns, as text and as a number.
std::string Field(const std::string& line, std::size_t first, std::size_t last);
std::optional<double> Number(const std::string& line, std::size_t first, std::size_t last);
// The number of decimals the field was written with.
int Decimals(const std::string& line, std::size_t first, std::size_t last);

// The RawFiles of results base name `base` in `directory`, by cycle number.
std::map<std::uint32_t, std::filesystem::path> RawFiles(const std::filesystem::path& directory,
                                                        const std::string& base);

// Whether the RAW row shows the truth record: same cycle and mnemonic, time, U and current
// (I times the ESR duty factor, in mA) equal at the precision the row was written with.
// Empty when they agree, else what differs.
std::string RowDiffers(const std::string& row, const TruthRecord& record);

// The ESR duty factor P / (P + D) of a record's period and pulse indices (1 without pulses).
double DutyFactor(int esrPeriod, int esrPulse);

}  // namespace rod::testing

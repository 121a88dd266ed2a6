#pragma once
// The operator's choices for a test as the command lines give them: `rod-run test` and
// `rod --connect ... --start` read them with the same parser, so an option means the same
// in both.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rod::script {

struct OperatorOptions {
  std::string address;     // empty: no instrument to connect to
  std::uint16_t port = 0;  // 0: the instrument's own
  std::string program;     // loaded by "Загрузить..." when set
  std::string results;     // the answer to "Файл..." when set
  std::string object;      // Edit_ObjName, when set
  // The saving controls; each unset one stays as the form has it.
  std::optional<bool> cycleFile;  // CheckB_Ch1ResF
  std::optional<int> clkRows;     // ComboBCLK: 0 every step, 1 per cycle
  std::optional<int> timeFormat;  // ComboB_TmFrmt: s, min, h, d, hms
  std::optional<bool> logSave;    // CheckB_RSvLg
  std::string saveEvery;          // ComboB_HdClk item text; empty: as the form has it
  int rawPeriod = -1;             // ComboB_Ch1RAWPrd item index; -1: as the form has it
  std::string cycles;             // Edit_Ch1ClkSt; empty: the program file's
};

// Which options a command line offers: all of them offer the program, the results file, the
// object, the cycle count and the RAW period; rod-run also the other saving controls.
enum class OptionSet { kCommon, kWithSavingControls };

enum class OptionParse { kNotOperatorOption, kTaken, kBad };

// Reads args[i] when it is an operator's option of `set`, with its value (i then stands on
// the last argument read). kBad sets `error` to a line for the usage message.
OptionParse ParseOperatorOption(const std::vector<std::string>& args, std::size_t& i, OptionSet set,
                                OperatorOptions& o, std::string& error);

// ADDRESS or ADDRESS:PORT into the address and port; false (with `error` set) when it is
// neither.
bool ParseInstrumentAddress(const std::string& text, OperatorOptions& o, std::string& error);

}  // namespace rod::script

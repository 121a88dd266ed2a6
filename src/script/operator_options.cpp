/*
 * Parses command-line arguments one at a time into OperatorOptions, for a caller that loops over
 * args and passes its index by reference. When an option takes a value, ParseOperatorOption
 * advances i onto it, so after kTaken the caller's next step starts past everything read.
 * kNotOperatorOption leaves both i and `o` untouched, so the caller can try its own options on the
 * same argument. The five common options are tried first, and the saving controls only under
 * kWithSavingControls. ParseInstrumentAddress handles the separate ADDRESS[:PORT] argument.
 */
#include "script/operator_options.h"

#include "base/number_text.h"
#include "platform/redirecting_socket.h"

namespace rod::script {

namespace {

// The position in this list is the value stored in timeFormat; for example "min" gives 1 and "hms"
// gives 4.
const std::vector<std::string> kTimeFormats = {"s", "min", "h", "d", "hms"};

// Returns -1 when the text is absent; if an item appears twice, the first match wins.
int IndexOf(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace

OptionParse ParseOperatorOption(const std::vector<std::string>& args, std::size_t& i, OptionSet set,
                                OperatorOptions& o, std::string& error) {
  const std::string& a = args[i];
  // The option's value into `out`; false when the command line ends first.
  auto value = [&](std::string& out) {
    // A flag given as the last argument fails here without moving i.
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  auto bad = [&](std::string why) {
    error = std::move(why);
    return OptionParse::kBad;
  };
  std::string text;
  if (a == "--program") {
    if (!value(o.program)) return bad("--program needs a file");
  } else if (a == "--results") {
    if (!value(o.results)) return bad("--results needs a file");
  } else if (a == "--object") {
    if (!value(o.object)) return bad("--object needs a name");
  } else if (a == "--cycles") {
    if (!value(o.cycles)) return bad("--cycles needs a number");
  } else if (a == "--raw-period") {
    // A missing value and a non-numeric one both yield nullopt, so one check covers both; "16"
    // parses but fails the range check.
    const auto n = value(text) ? ParseInteger(text) : std::nullopt;
    if (!n || *n < 0 || *n > 15) return bad("--raw-period is an index from 0 to 15");
    o.rawPeriod = static_cast<int>(*n);
  } else if (set != OptionSet::kWithSavingControls) {
    return OptionParse::kNotOperatorOption;
  } else if (a == "--cycle-file") {
    // Flags take no value, so i stays on the flag itself.
    o.cycleFile = true;
  } else if (a == "--log-save") {
    o.logSave = true;
  } else if (a == "--clk-rows") {
    if (!value(text) || (text != "step" && text != "cycle"))
      return bad("--clk-rows is step or cycle");
    // "step" becomes 0 and "cycle" becomes 1, matching ComboBCLK's items.
    o.clkRows = text == "cycle" ? 1 : 0;
  } else if (a == "--time-format") {
    if (!value(text) || IndexOf(kTimeFormats, text) < 0)
      return bad("--time-format is s, min, h, d or hms");
    o.timeFormat = IndexOf(kTimeFormats, text);
  } else if (a == "--save-every") {
    // This is kept as text; whether it names a ComboB_HdClk item is only checked when the form is
    // set.
    if (!value(o.saveEvery)) return bad("--save-every needs a number of cycles");
  } else {
    return OptionParse::kNotOperatorOption;
  }
  return OptionParse::kTaken;
}

bool ParseInstrumentAddress(const std::string& text, OperatorOptions& o, std::string& error) {
  // On failure, only `error` is written by this function.
  if (platform::SplitAddress(text, o.address, o.port)) return true;
  error = "the address is ADDRESS or ADDRESS:PORT";
  return false;
}

}  // namespace rod::script

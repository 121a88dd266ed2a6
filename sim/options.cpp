/*
 * Turns the rod-sim arguments into SimOptions or a one-line error. ParseOptions walks the
 * arguments once: it splits "--name=value" or takes the next argument as the value, checks the
 * name against the known set, and then routes it. Real-valued options go through the limits in
 * RealOptions and the setters in SetReal; the rest have their own branches. Options tied to an
 * object are collected as they appear and checked against the chosen object only after the loop,
 * so --object may come before or after them. The first error stops parsing and leaves the options
 * empty.
 */
#include "sim/options.h"

#include <map>
#include <set>
#include <vector>

#include "base/number_text.h"

namespace rod::sim {

namespace {

// Accepts only text with no space at either end holding an integer inside low..high, both ends
// included; every other input gives nothing, and each caller turns that into its own range
// message.
std::optional<std::int64_t> Whole(std::string_view text, std::int64_t low, std::int64_t high) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
  const std::optional<std::int64_t> value = ParseInteger(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// Works like Whole for real numbers; the range test is written negated so that a NaN, which fails
// both comparisons, is refused as well.
std::optional<double> Real(std::string_view text, double low, double high) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
  const std::optional<double> value = ParseNumber(text);
  if (!value || !(*value >= low && *value <= high)) return std::nullopt;
  return value;
}

// The options that belong to one object, and the objects they belong to.
const std::map<std::string_view, std::set<ObjectKind>>& ObjectOptions() {
  // Built once on first use; each key is an option tied to an object, and its set holds every
  // object that accepts it, so --esr is the only one shared by two objects.
  static const std::map<std::string_view, std::set<ObjectKind>> options = {
      {"--capacity-mah", {ObjectKind::kLiIon}},
      {"--soc", {ObjectKind::kLiIon}},
      {"--esr", {ObjectKind::kLiIon, ObjectKind::kSupercap}},
      {"--capacitance", {ObjectKind::kSupercap}},
      {"--leakage-ohm", {ObjectKind::kSupercap}},
      {"--volts", {ObjectKind::kSupercap}},
      {"--resistance", {ObjectKind::kResistor}},
      {"--records-per-second", {ObjectKind::kRecorder}},
  };
  return options;
}

// A real-valued option: its limits and where it goes.
struct RealOption {
  double low;
  double high;
  const char* rangeText;
};

const std::map<std::string_view, RealOption>& RealOptions() {
  // The limits are inclusive, and rangeText is what the error message asks the user to give;
  // --speed and --change-mv are listed here without belonging to any object.
  static const std::map<std::string_view, RealOption> options = {
      {"--speed", {1, 10000, "1..10000"}},
      {"--change-mv", {0.1, 1000, "0.1..1000 mV"}},
      {"--capacity-mah", {1, 1000000, "1..1000000 mAh"}},
      {"--soc", {0, 1, "0..1"}},
      {"--esr", {0.0001, 1000, "0.0001..1000 ohm"}},
      {"--capacitance", {0.001, 100000, "0.001..100000 F"}},
      {"--leakage-ohm", {1, 1e12, "1..1e12 ohm"}},
      {"--volts", {-4.5, 4.5, "-4.5..4.5 V"}},
      {"--resistance", {0.01, 1e7, "0.01..1e7 ohm"}},
  };
  return options;
}

// Each name matches at most one branch; --esr writes both the cell's series resistance and the
// supercapacitor's ESR, since that option is accepted by both objects.
void SetReal(SimOptions& options, std::string_view name, double value) {
  if (name == "--speed") options.speed = value;
  if (name == "--change-mv") options.changeMv = value;
  if (name == "--capacity-mah") options.liion.capacityMah = value;
  if (name == "--soc") options.liion.stateOfCharge = value;
  if (name == "--esr") {
    options.liion.seriesOhms = value;
    options.supercap.esrOhms = value;
  }
  if (name == "--capacitance") options.supercap.farads = value;
  if (name == "--leakage-ohm") options.supercap.leakageOhms = value;
  if (name == "--volts") options.supercap.volts = value;
  if (name == "--resistance") options.resistor.ohms = value;
}

// The inverse of ObjectName for the four --object words; any other text, including other letter
// cases, gives nothing.
std::optional<ObjectKind> ObjectNamed(std::string_view text) {
  if (text == "liion") return ObjectKind::kLiIon;
  if (text == "supercap") return ObjectKind::kSupercap;
  if (text == "resistor") return ObjectKind::kResistor;
  if (text == "recorder") return ObjectKind::kRecorder;
  return std::nullopt;
}

std::string_view ObjectName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kLiIon:
      return "liion";
    case ObjectKind::kSupercap:
      return "supercap";
    case ObjectKind::kResistor:
      return "resistor";
    case ObjectKind::kRecorder:
      return "recorder";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

}  // namespace

std::string Usage() {
  return "usage: rod-sim [--bind ADDR] [--port N] [--object liion|supercap|resistor|recorder]\n"
         "               [--speed X] [--faults LIST] [--truth FILE] [--seed N] [--errors X|off]\n"
         "               [object options]\n"
         "The virtual ZEMBA instrument: serves one application at a time over TCP and runs the\n"
         "test programs it is sent on a model of the object on its terminals.\n"
         "  --bind ADDR              IP address to listen on (default 127.0.0.1)\n"
         "  --port N                 TCP port (default 5003)\n"
         "  --object KIND            liion (default), supercap, resistor: idle until a start\n"
         "                           command; recorder: the demo source, records at once\n"
         "  --speed X                simulation time runs X times the clock, 1..10000 (default 1)\n"
         "  --change-mv MV           RAW period \"По изм.\": a record per MV of change (default "
         "1)\n"
         "  --status-period MS       StatusFrame period in ms, 10..60000 (default 200)\n"
         "  --faults LIST            comma list of split, garbage, sums[=N], drop=SECONDS\n"
         "  --truth FILE             write every record produced, one a line\n"
         "  --seed N                 seed of the fault randomness (default 1)\n"
         "  --errors X|off           the instrument's built-in sensor and setter errors (a few\n"
         "                           tenths of a percent) times X, 0..100 (default 1); off: none\n"
         "  --help                   this text\n"
         "Li-ion cell:     --capacity-mah MAH (2000), --soc 0..1 (0.5), --esr OHM (0.05)\n"
         "Supercapacitor:  --capacitance F (10), --esr OHM (0.05), --leakage-ohm OHM (50000),\n"
         "                 --volts V (0, the voltage at the start)\n"
         "Resistor:        --resistance OHM (10)\n"
         "Demo recorder:   --records-per-second N, 0..1000 (10; alone, it chooses the recorder)\n";
}

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  SimOptions options;
  ParsedOptions result;
  // Sets the error and returns a copy of result while its options are still empty, so every
  // failure path yields no options.
  auto fail = [&result](std::string text) {
    result.error = std::move(text);
    return result;
  };
  // Tells an explicit --object apart from the default kLiIon, for the recorder choice made after
  // the loop.
  bool objectGiven = false;
  std::vector<std::string_view> objectOptions;  // given, in order
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    // Only names beginning with "--" are split, at their first '='. So "--truth=a=b" gives the
    // value "a=b" and "--bind=" gives an empty value, while "-h=1" stays whole and is reported as
    // unknown.
    if (const std::size_t eq = name.find('=');
        name.starts_with("--") && eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Help is only a flag: parsing goes on, and a later bad option still fails the whole line.
    if (name == "--help" || name == "-h") {
      if (value) return fail("option --help takes no value");
      options.help = true;
      continue;
    }
    const bool real = RealOptions().contains(name);
    const bool known = real || name == "--bind" || name == "--port" || name == "--status-period" ||
                       name == "--records-per-second" || name == "--faults" || name == "--truth" ||
                       name == "--seed" || name == "--object" || name == "--errors";
    if (!known) return fail("unknown option '" + std::string(name) + "'");
    // Without "=", the next argument is taken as the value whatever it looks like, so a missing
    // value can swallow the option after it.
    if (!value) {
      if (i + 1 >= args.size()) return fail("option " + std::string(name) + " needs a value");
      value = args[++i];
    }
    const std::string text(*value);
    // Recorded before its value is checked; a repeated option is recorded twice, which the check
    // after the loop tolerates, and the last value given wins.
    if (ObjectOptions().contains(name)) objectOptions.push_back(name);
    if (real) {
      const RealOption& limits = RealOptions().at(name);
      const auto number = Real(text, limits.low, limits.high);
      if (!number) {
        return fail("bad value '" + text + "' for " + std::string(name) + ": give " +
                    limits.rangeText);
      }
      SetReal(options, name, *number);
    } else if (name == "--object") {
      const auto kind = ObjectNamed(text);
      if (!kind)
        return fail("unknown object '" + text + "': use liion, supercap, resistor, recorder");
      options.object = *kind;
      objectGiven = true;
    } else if (name == "--bind") {
      if (text.empty()) return fail("option --bind needs an address");
      options.bind = text;
    } else if (name == "--port") {
      // The range keeps the cast to a 16-bit port exact.
      const auto port = Whole(text, 1, 65535);
      if (!port) return fail("bad port '" + text + "': give 1..65535");
      options.port = static_cast<std::uint16_t>(*port);
    } else if (name == "--status-period") {
      const auto period = Whole(text, 10, 60000);
      if (!period) return fail("bad status period '" + text + "': give 10..60000 ms");
      options.statusPeriodMs = *period;
    } else if (name == "--records-per-second") {
      const auto rate = Whole(text, 0, 1000);
      if (!rate) return fail("bad records per second '" + text + "': give 0..1000");
      options.recordsPerSecond = *rate;
    } else if (name == "--faults") {
      std::string error;
      const std::optional<Faults> faults = ParseFaults(text, error);
      if (!faults) return fail(error);
      options.faults = *faults;
    } else if (name == "--errors") {
      // "off" means the same as 0; anything else must be a real number from 0 to 100.
      const auto scale = text == "off" ? 0.0 : Real(text, 0, 100);
      if (!scale) return fail("bad errors '" + text + "': give 0..100 or off");
      options.errors = *scale;
    } else if (name == "--truth") {
      if (text.empty()) return fail("option --truth needs a file name");
      options.truthPath = text;
    } else {
      // The only known name left for this branch is --seed; its range starts at 0, so the cast to
      // unsigned is exact.
      const auto seed = Whole(text, 0, INT64_MAX);
      if (!seed) return fail("bad seed '" + text + "': give a whole number 0 or above");
      options.seed = static_cast<std::uint64_t>(*seed);
    }
  }
  // The demo recorder's rate alone asks for the demo recorder.
  if (!objectGiven) {
    for (std::string_view name : objectOptions) {
      if (name == "--records-per-second") options.object = ObjectKind::kRecorder;
    }
  }
  // Checked in the order the options were given, so the first misplaced one is named. For example,
  // "--records-per-second 5 --soc 0.3" without --object picks the recorder and then fails on
  // --soc.
  for (std::string_view name : objectOptions) {
    if (!ObjectOptions().at(name).contains(options.object)) {
      return fail("option " + std::string(name) + " does not apply to --object " +
                  std::string(ObjectName(options.object)));
    }
  }
  result.options = options;
  return result;
}

}  // namespace rod::sim

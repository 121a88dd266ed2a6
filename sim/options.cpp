#include "sim/options.h"

#include "base/number_text.h"

namespace rod::sim {

namespace {

std::optional<std::int64_t> Whole(std::string_view text, std::int64_t low, std::int64_t high) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return std::nullopt;
  const std::optional<std::int64_t> value = ParseInteger(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace

std::string Usage() {
  return "usage: rod-sim [--bind ADDR] [--port N] [--status-period MS] [--records-per-second N]\n"
         "               [--faults LIST] [--truth FILE] [--seed N]\n"
         "The virtual ZEMBA instrument: serves one application at a time over TCP.\n"
         "  --bind ADDR              IP address to listen on (default 127.0.0.1)\n"
         "  --port N                 TCP port (default 5003)\n"
         "  --status-period MS       StatusFrame period in ms, 10..60000 (default 200)\n"
         "  --records-per-second N   records the demo recorder takes, 0..1000 (default 10)\n"
         "  --faults LIST            comma list of split, garbage, sums, drop=SECONDS\n"
         "  --truth FILE             write every record stored, one a line\n"
         "  --seed N                 seed of the fault randomness (default 1)\n"
         "  --help                   this text\n";
}

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  SimOptions options;
  ParsedOptions result;
  auto fail = [&result](std::string text) {
    result.error = std::move(text);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> value;
    if (const std::size_t eq = name.find('=');
        name.starts_with("--") && eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--help" || name == "-h") {
      if (value) return fail("option --help takes no value");
      options.help = true;
      continue;
    }
    const bool known = name == "--bind" || name == "--port" || name == "--status-period" ||
                       name == "--records-per-second" || name == "--faults" || name == "--truth" ||
                       name == "--seed";
    if (!known) return fail("unknown option '" + std::string(name) + "'");
    if (!value) {
      if (i + 1 >= args.size()) return fail("option " + std::string(name) + " needs a value");
      value = args[++i];
    }
    const std::string text(*value);
    if (name == "--bind") {
      if (text.empty()) return fail("option --bind needs an address");
      options.bind = text;
    } else if (name == "--port") {
      const auto port = Whole(text, 1, 65535);
      if (!port) return fail("bad port '" + text + "': give 1..65535");
      options.port = static_cast<std::uint16_t>(*port);
    } else if (name == "--status-period") {
      const auto period = Whole(text, 10, 60000);
      if (!period) return fail("bad status period '" + text + "': give 10..60000 ms");
      options.status_period_ms = *period;
    } else if (name == "--records-per-second") {
      const auto rate = Whole(text, 0, 1000);
      if (!rate) return fail("bad records per second '" + text + "': give 0..1000");
      options.records_per_second = *rate;
    } else if (name == "--faults") {
      std::string error;
      const std::optional<Faults> faults = ParseFaults(text, error);
      if (!faults) return fail(error);
      options.faults = *faults;
    } else if (name == "--truth") {
      if (text.empty()) return fail("option --truth needs a file name");
      options.truth_path = text;
    } else {
      const auto seed = Whole(text, 0, INT64_MAX);
      if (!seed) return fail("bad seed '" + text + "': give a whole number 0 or above");
      options.seed = static_cast<std::uint64_t>(*seed);
    }
  }
  result.options = options;
  return result;
}

}  // namespace rod::sim

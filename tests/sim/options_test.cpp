/*
 * Checks ParseOptions on a command line given as string views. It covers the defaults when nothing
 * is given, values written either as "--name value" or "--name=value", the object kinds with the
 * parameters each accepts, and a set of command lines that must fail with a message. A successful
 * parse fills options; a failed one leaves options empty and error non-empty.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "sim/options.h"

namespace rod::sim {
namespace {

ParsedOptions Parse(std::vector<std::string_view> args) {
  return ParseOptions(args);
}

TEST(Options, DefaultsAndEveryOption) {
  const ParsedOptions none = Parse({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->bind, "127.0.0.1");
  EXPECT_EQ(none.options->port, 5003);
  EXPECT_EQ(none.options->statusPeriodMs, 200);
  EXPECT_EQ(none.options->recordsPerSecond, 10);
  EXPECT_EQ(none.options->faults, Faults{});
  EXPECT_TRUE(none.options->truthPath.empty());
  EXPECT_FALSE(none.options->help);

  const ParsedOptions all =
      Parse({"--bind", "0.0.0.0", "--port=5004", "--status-period", "50", "--records-per-second",
             "0", "--faults", "sums,drop=3", "--truth", "t.txt", "--seed=99"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->bind, "0.0.0.0");
  EXPECT_EQ(all.options->port, 5004);
  EXPECT_EQ(all.options->statusPeriodMs, 50);
  EXPECT_EQ(all.options->recordsPerSecond, 0);
  EXPECT_TRUE(all.options->faults.sums);
  // The drop interval is given in seconds and stored in milliseconds: drop=3 becomes 3000.
  EXPECT_EQ(all.options->faults.dropEveryMs, 3000);
  EXPECT_EQ(all.options->truthPath, "t.txt");
  EXPECT_EQ(all.options->seed, 99u);
  EXPECT_TRUE(Parse({"--help"}).options->help);
  EXPECT_EQ(none.options->object, ObjectKind::kLiIon);
  EXPECT_EQ(none.options->speed, 1.0);
  EXPECT_EQ(none.options->changeMv, 1.0);
  // No --object is given here, yet --records-per-second selects the recorder instead of the
  // default Li-ion cell.
  EXPECT_EQ(all.options->object, ObjectKind::kRecorder);  // chosen by the recorder's rate
}

TEST(Options, ObjectsAndTheirParameters) {
  const ParsedOptions cell = Parse({"--object", "liion", "--capacity-mah=650", "--soc", "0.2",
                                    "--esr", "0.08", "--speed", "2500.5", "--change-mv", "5"});
  ASSERT_TRUE(cell.options) << cell.error;
  EXPECT_EQ(cell.options->object, ObjectKind::kLiIon);
  EXPECT_EQ(cell.options->liion.capacityMah, 650);
  EXPECT_EQ(cell.options->liion.stateOfCharge, 0.2);
  EXPECT_EQ(cell.options->liion.seriesOhms, 0.08);
  EXPECT_EQ(cell.options->speed, 2500.5);
  EXPECT_EQ(cell.options->changeMv, 5);

  const ParsedOptions cap = Parse({"--capacitance", "2.5", "--leakage-ohm", "1e5", "--volts", "-1",
                                   "--esr", "0.02", "--object", "supercap"});
  ASSERT_TRUE(cap.options) << cap.error;
  EXPECT_EQ(cap.options->object, ObjectKind::kSupercap);
  EXPECT_EQ(cap.options->supercap.farads, 2.5);
  EXPECT_EQ(cap.options->supercap.leakageOhms, 1e5);
  EXPECT_EQ(cap.options->supercap.volts, -1);
  EXPECT_EQ(cap.options->supercap.esrOhms, 0.02);

  // The "=" form works for --object as well.
  const ParsedOptions resistor = Parse({"--object=resistor", "--resistance", "4.7"});
  ASSERT_TRUE(resistor.options) << resistor.error;
  EXPECT_EQ(resistor.options->resistor.ohms, 4.7);
  EXPECT_EQ(Parse({"--object", "recorder"}).options->object, ObjectKind::kRecorder);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  const std::vector<std::vector<std::string_view>> bad = {
      {"--port"},
      {"--port", "0"},
      {"--port", "65536"},
      {"--port", "50x"},
      {"--status-period", "5"},
      {"--records-per-second", "-1"},
      {"--faults", "fog"},
      {"--seed", "-2"},
      {"--verbose"},
      {"5003"},
      {"--help=yes"},
      {"--truth="},
      {"--object", "battery"},
      {"--speed", "0.5"},
      {"--speed", "20000"},
      {"--speed", "fast"},
      {"--soc", "1.5"},
      {"--resistance", "0"},
      {"--capacitance", "10"},                             // not for the Li-ion cell
      {"--object", "resistor", "--esr", "0.1"},            // not for a resistor
      {"--object", "liion", "--records-per-second", "5"},  // only the demo recorder's
  };
  for (const auto& args : bad) {
    const ParsedOptions parsed = Parse(args);
    // args[0] identifies the failing case in the test output.
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
  // The message names the option at fault.
  EXPECT_NE(Parse({"--port", "0"}).error.find("port"), std::string::npos);
  EXPECT_NE(Usage().find("--records-per-second"), std::string::npos);
  // An option that belongs to another object names the object in effect, here the default Li-ion
  // cell.
  EXPECT_NE(Parse({"--capacitance", "10"}).error.find("--object liion"), std::string::npos);
}

}  // namespace
}  // namespace rod::sim

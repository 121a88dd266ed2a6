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
  EXPECT_EQ(none.options->status_period_ms, 200);
  EXPECT_EQ(none.options->records_per_second, 10);
  EXPECT_EQ(none.options->faults, Faults{});
  EXPECT_TRUE(none.options->truth_path.empty());
  EXPECT_FALSE(none.options->help);

  const ParsedOptions all =
      Parse({"--bind", "0.0.0.0", "--port=5004", "--status-period", "50", "--records-per-second",
             "0", "--faults", "sums,drop=3", "--truth", "t.txt", "--seed=99"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->bind, "0.0.0.0");
  EXPECT_EQ(all.options->port, 5004);
  EXPECT_EQ(all.options->status_period_ms, 50);
  EXPECT_EQ(all.options->records_per_second, 0);
  EXPECT_TRUE(all.options->faults.sums);
  EXPECT_EQ(all.options->faults.drop_every_ms, 3000);
  EXPECT_EQ(all.options->truth_path, "t.txt");
  EXPECT_EQ(all.options->seed, 99u);
  EXPECT_TRUE(Parse({"--help"}).options->help);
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
  };
  for (const auto& args : bad) {
    const ParsedOptions parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
  EXPECT_NE(Parse({"--port", "0"}).error.find("port"), std::string::npos);
  EXPECT_NE(Usage().find("--records-per-second"), std::string::npos);
}

}  // namespace
}  // namespace rod::sim

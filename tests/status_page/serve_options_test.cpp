// --serve and --serve-token-file taken out of a front end's arguments.

#include <gtest/gtest.h>

#include "status_page/serve_options.h"

namespace rod::status_page {
namespace {

TEST(ServeOptions, TakesBothOptionsAndLeavesTheRest) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::string address;
    int port;
    std::string tokenFile;
    std::vector<std::string> rest;
  } cases[] = {
      {{"127.0.0.1:5003", "--quiet"}, true, "127.0.0.1", 0, "", {"127.0.0.1:5003", "--quiet"}},
      {{"a", "--serve", "8080", "b"}, true, "127.0.0.1", 8080, "", {"a", "b"}},
      {{"--serve", "0.0.0.0:80"}, true, "0.0.0.0", 80, "", {}},
      {{"--serve", "[::1]:8080"}, true, "::1", 8080, "", {}},
      {{"--serve", "127.0.0.2:9000", "--serve-token-file", "t.txt"},
       true,
       "127.0.0.2",
       9000,
       "t.txt",
       {}},
      {{"--serve-token-file", "t.txt", "--serve", "0"}, true, "127.0.0.1", 0, "t.txt", {}},
      {{"--serve"}, false, "", 0, "", {}},
      {{"--serve", "65536"}, false, "", 0, "", {}},
      {{"--serve", "-1"}, false, "", 0, "", {}},
      {{"--serve", "host:"}, false, "", 0, "", {}},
      {{"--serve", ":80"}, false, "", 0, "", {}},
      {{"--serve", "80x"}, false, "", 0, "", {}},
      {{"--serve-token-file", "t.txt"}, false, "", 0, "", {}},  // without --serve
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    ServeOptions o;
    std::string error;
    const bool ok = TakeServeOptions(args, o, error);
    const std::string name = ::testing::PrintToString(c.args);
    EXPECT_EQ(ok, c.ok) << name;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << name;
      continue;
    }
    EXPECT_EQ(args, c.rest) << name;
    // enabled must be true exactly when some arguments were taken out.
    EXPECT_EQ(o.enabled, c.args.size() != c.rest.size()) << name;
    EXPECT_EQ(o.address, c.address) << name;
    EXPECT_EQ(o.port, c.port) << name;
    EXPECT_EQ(o.tokenFile, c.tokenFile) << name;
  }
}

}  // namespace
}  // namespace rod::status_page

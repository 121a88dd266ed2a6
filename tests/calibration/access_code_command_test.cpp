// rod-run access-code set, run as an installation runs it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calibration/access_code.h"
#include "config_dir_fixture.h"
#include "support/environment.h"
#include "support/shell_command.h"

namespace rod::calibration {
namespace {

class AccessCodeCommandTest : public testing::ConfigDirTest {
 protected:
  // Runs the command with `input` on its standard input; gives its exit code. It finds the
  // configuration folder in the environment it inherits.
  int Set(const std::string& input, const std::string& args = "set") {
    const std::string command =
        "\"" ROD_RUN_PATH "\" access-code " + args + testing::kDiscardStderr;
    std::FILE* pipe = ::popen(command.c_str(), "w");
    if (!pipe) return -1;
    std::fwrite(input.data(), 1, input.size(), pipe);
    return testing::ExitCodeOf(::pclose(pipe));
  }
};

TEST_F(AccessCodeCommandTest, SetWritesAHashOfFourDigitsForTheOwnerOrTheOperators) {
  ASSERT_EQ(Set("1111\n"), 0);
  ASSERT_EQ(Set("3906\n"), 0) << "a new code replaces the old one";
#ifndef _WIN32  // on Windows the file takes the folder's permissions
  testing::ExpectAccessFilePermissions(AccessFile());
#endif
  const std::optional<std::string> hash = ReadAccessHash(AccessFile().string());
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->find("3906"), std::string::npos);
  EXPECT_TRUE(AccessCodeMatches(*hash, "3906"));
  EXPECT_FALSE(AccessCodeMatches(*hash, "3907"));
  EXPECT_FALSE(AccessCodeMatches(*hash, "1111"));
}

TEST_F(AccessCodeCommandTest, AnythingButFourDigitsIsRefusedAndTheOldCodeKept) {
  ASSERT_EQ(Set("3906"), 0) << "no line end needed";
  for (const char* bad : {"", "\n", "390\n", "39060\n", "39a6\n", " 3906\n"})
    EXPECT_EQ(Set(bad), 2) << "'" << bad << "'";
  EXPECT_EQ(Set("1234\n", "show"), 2);
  const std::optional<std::string> hash = ReadAccessHash(AccessFile().string());
  ASSERT_TRUE(hash);
  EXPECT_TRUE(AccessCodeMatches(*hash, "3906"));
}

// As the Windows installer runs it: the code in a variable of the child's environment, nothing
// on its standard input.
TEST_F(AccessCodeCommandTest, FromEnvironmentTakesTheCodeFromTheNamedVariable) {
  const char* name = "ROD_TEST_ACCESS_CODE";
  testing::UnsetEnv(name);
  EXPECT_EQ(Set("", "set --from-env ROD_TEST_ACCESS_CODE"), 2) << "variable not set";
  EXPECT_FALSE(ReadAccessHash(AccessFile().string()));

  testing::SetEnv(name, "5082");
  EXPECT_EQ(Set("", "set --from-env ROD_TEST_ACCESS_CODE"), 0);
  EXPECT_EQ(Set("1111\n", "set --from-env"), 2) << "no variable name";
  for (const char* bad : {"508", "50821", "5O82", "5082 "}) {
    testing::SetEnv(name, bad);
    EXPECT_EQ(Set("", "set --from-env ROD_TEST_ACCESS_CODE"), 2) << "'" << bad << "'";
  }
  testing::UnsetEnv(name);
  const std::optional<std::string> hash = ReadAccessHash(AccessFile().string());
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->find("5082"), std::string::npos);
  EXPECT_TRUE(AccessCodeMatches(*hash, "5082"));
}

}  // namespace
}  // namespace rod::calibration

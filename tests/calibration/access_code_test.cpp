/*
 * Checks the calibration access file that WriteAccessCode writes and ReadAccessHash reads, in a
 * configuration folder of the test's own. The file never holds the code in clear, and writing the
 * same code twice gives different bytes. AccessCodeMatches accepts the exact four digits only.
 * Anything but four ASCII digits is refused before a file is made. ReadAccessHash rejects a
 * missing file, a code in clear and an overlong text, but passes through a hash-shaped text, which
 * then matches nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "calibration/access_code.h"
#include "config_dir_fixture.h"

namespace rod::calibration {
namespace {

using AccessCodeTest = testing::ConfigDirTest;

// Reads the whole file in binary mode, so comparing two writes sees every byte, line ends
// included.
std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(AccessCodeTest, TheFileHoldsASaltedHashForItsOwnerOrTheOperators) {
  EXPECT_EQ(AccessFilePath(), (configDir / "calibration-access").string());
  ASSERT_EQ(WriteAccessCode(AccessFilePath(), "0815", CheapestCost()), "");
  const std::string first = Contents(AccessFile());
  EXPECT_EQ(first.find("0815"), std::string::npos) << first;
#ifndef _WIN32  // on Windows the file takes the folder's permissions
  testing::ExpectAccessFilePermissions(AccessFile());
#endif

  // The same code again: another salt, another file.
  ASSERT_EQ(WriteAccessCode(AccessFilePath(), "0815", CheapestCost()), "");
  const std::string second = Contents(AccessFile());
  // Two writes of one code must differ, since each write takes a new salt.
  EXPECT_NE(first, second);

  const std::optional<std::string> hash = ReadAccessHash(AccessFilePath());
  ASSERT_TRUE(hash);
  EXPECT_TRUE(AccessCodeMatches(*hash, "0815"));
  // Near misses: a prefix, an extra digit, a trailing line end, a leading space and an inner space
  // must all fail, so matching takes the text exactly as given.
  for (const char* wrong : {"", "081", "08150", "0816", "815", "0815\n", " 0815", "08 5"})
    EXPECT_FALSE(AccessCodeMatches(*hash, wrong)) << "'" << wrong << "'";
}

TEST_F(AccessCodeTest, OnlyFourDigitsAreACodeAndOnlyAHashIsAnAccessFile) {
  // The last entry is four full-width digits, which must not pass as ASCII digits.
  for (const char* bad : {"", "123", "12345", "12a4", "-123", "１２３４"})
    EXPECT_NE(WriteAccessCode(AccessFilePath(), bad, CheapestCost()), "") << bad;
  EXPECT_FALSE(std::filesystem::exists(AccessFile()));
  EXPECT_FALSE(ReadAccessHash(AccessFilePath())) << "no file";

  std::ofstream(AccessFile()) << "0815\n";
  EXPECT_FALSE(ReadAccessHash(AccessFilePath())) << "a code in clear is no hash";
  std::ofstream(AccessFile()) << std::string(10000, '$');
  EXPECT_FALSE(ReadAccessHash(AccessFilePath())) << "too long to be a hash";
  std::ofstream(AccessFile()) << "$argon2id$v=19$m=8,t=1,p=1$garbage\n";
  const std::optional<std::string> broken = ReadAccessHash(AccessFilePath());
  ASSERT_TRUE(broken);
  EXPECT_FALSE(AccessCodeMatches(*broken, "0815")) << "a broken hash matches nothing";
}

}  // namespace
}  // namespace rod::calibration

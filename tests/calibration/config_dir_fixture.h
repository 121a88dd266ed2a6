#pragma once
// A configuration folder of the test's own, named by ROD_CONFIG_DIR while the test runs.

#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "calibration/access_code.h"
#include "support/environment.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rod::testing {

class ConfigDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    configDir = std::filesystem::temp_directory_path() /
                (std::string("rod_config_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(configDir);
    std::filesystem::create_directories(configDir);
    SetEnv("ROD_CONFIG_DIR", configDir);
  }
  void TearDown() override {
    UnsetEnv("ROD_CONFIG_DIR");
    std::filesystem::remove_all(configDir);
  }
  std::filesystem::path AccessFile() const { return configDir / "calibration-access"; }

  std::filesystem::path configDir;
};

#ifndef _WIN32
// Who may read the access file: root gives it to the operators' group where the installed
// package has made that group (0640), anyone else keeps it to itself (0600).
inline void ExpectAccessFilePermissions(const std::filesystem::path& file) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
  const group* operators = ::getgrnam(calibration::kOperatorsGroup);
  if (::geteuid() == 0 && operators) {
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_gid, operators->gr_gid);
  } else {
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_gid, ::getegid());
  }
}
#endif

}  // namespace rod::testing

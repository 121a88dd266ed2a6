#pragma once
// A configuration folder of the test's own, named by ROD_CONFIG_DIR while the test runs.

#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "support/environment.h"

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

}  // namespace rod::testing

#include "platform/config_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_open.h"
#include "support/environment.h"

namespace rod::platform {
namespace {

namespace fs = std::filesystem;

TEST(ConfigDir, TheSystemsFolderUnlessTheEnvironmentNamesOne) {
  testing::UnsetEnv("ROD_CONFIG_DIR");
  const std::string system = ConfigDir();
#ifdef _WIN32
  // The common application data folder, which Windows (and Wine) also names in ProgramData.
  const wchar_t* common = _wgetenv(L"ProgramData");
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(PathFromUtf8(system), fs::path(common) / L"rod");
#else
  EXPECT_EQ(system, "/etc/rod");
#endif
  testing::SetEnv("ROD_CONFIG_DIR", PathFromUtf8("Настройки"));
  EXPECT_EQ(ConfigDir(), "Настройки");
  testing::SetEnv("ROD_CONFIG_DIR", "");
  EXPECT_EQ(ConfigDir(), system) << "an empty variable names no folder";
  testing::UnsetEnv("ROD_CONFIG_DIR");
}

// Written into a missing folder named in Cyrillic, replaced whole, read back; no temporary
// file left beside it.
TEST(ConfigDir, APrivateFileInACyrillicFolderIsCreatedReplacedAndReadBack) {
  const fs::path root =
      fs::temp_directory_path() /
      ("rod_config_dir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(root);
  const std::string file = JoinPath(Utf8FromPath(root / PathFromUtf8("Настройки ROD")), "доступ");
  ASSERT_EQ(WritePrivateFile(file, "first\n"), "");
  ASSERT_EQ(WritePrivateFile(file, "second\n"), "");
  EXPECT_EQ(ReadSmallFile(file, 100), "second\n");
  EXPECT_EQ(ReadSmallFile(file, 6), std::nullopt) << "larger than allowed";
  EXPECT_EQ(ReadSmallFile(file + "x", 100), std::nullopt) << "missing";
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry :
       fs::directory_iterator(PathFromUtf8(file).parent_path()))
    ++entries;
  EXPECT_EQ(entries, 1u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace rod::platform

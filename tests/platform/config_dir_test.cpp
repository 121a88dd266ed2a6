#include "platform/config_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
struct FileOwner {
  uid_t uid;
  gid_t gid;
  unsigned mode;
};

FileOwner OwnerOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
  return {st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 07777)};
}

// A group of the system that is not the process's own, so giving the file to it shows.
std::optional<group> OtherGroup() {
  ::setgrent();
  std::optional<group> other;
  while (const group* g = ::getgrent()) {
    if (g->gr_gid != ::getegid()) {
      other = *g;
      break;
    }
  }
  ::endgrent();
  return other;
}

class GroupReadableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("rod_group_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    file = (root / "calibration-access").string();
  }
  void TearDown() override { fs::remove_all(root); }
  std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(root), fs::directory_iterator()));
  }
  fs::path root;
  std::string file;
};

TEST_F(GroupReadableFileTest, RootGivesTheFileToAnExistingGroupForReading) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another group";
  const std::optional<group> other = OtherGroup();
  if (!other) GTEST_SKIP() << "the system has no group but the process's own";
  const gid_t gid = other->gr_gid;
  const std::string name = other->gr_name;  // getgrent's storage is gone after endgrent
  ASSERT_EQ(WriteGroupReadableFile(file, "hash\n", name), "");
  FileOwner owner = OwnerOf(file);
  EXPECT_EQ(owner.uid, 0u);
  EXPECT_EQ(owner.gid, gid);
  EXPECT_EQ(owner.mode, 0640u);
  EXPECT_EQ(ReadSmallFile(file, 100), "hash\n");

  // Written again without a group that exists: private once more, not left to the group.
  ASSERT_EQ(WriteGroupReadableFile(file, "other\n", "no-such-group-of-rod"), "");
  owner = OwnerOf(file);
  EXPECT_EQ(owner.gid, ::getegid());
  EXPECT_EQ(owner.mode, 0600u);
  EXPECT_EQ(ReadSmallFile(file, 100), "other\n");
  EXPECT_EQ(Entries(), 1u) << "no temporary file left";
}

TEST_F(GroupReadableFileTest, TheGroupMayReadOnlyWhenRootWritesAndTheGroupExists) {
  // A non-root user keeps its file private even for a group it belongs to.
  const group* own = ::getgrgid(::getegid());
  ASSERT_NE(own, nullptr);
  const std::string ownName = own->gr_name;
  const std::string groups[] = {"no-such-group-of-rod", "", ownName};
  for (const std::string& group : groups) {
    ASSERT_EQ(WriteGroupReadableFile(file, "x\n", group), "") << group;
    const FileOwner owner = OwnerOf(file);
    EXPECT_EQ(owner.uid, ::geteuid()) << group;
    EXPECT_EQ(owner.gid, ::getegid()) << group;
    EXPECT_EQ(owner.mode, ::geteuid() == 0 && group == ownName ? 0640u : 0600u) << group;
  }
}

// A temporary file left by an interrupted write is taken over with the right mode; a link in
// its place is not followed (root would write wherever it points).
TEST_F(GroupReadableFileTest, ALeftoverTemporaryFileIsReplacedAndALinkRefused) {
  fs::create_directories(root);
  {
    std::FILE* f = std::fopen((file + ".new").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("stale and long\n", f);
    std::fclose(f);
  }
  fs::permissions(file + ".new", fs::perms(0666));
  ASSERT_EQ(WriteGroupReadableFile(file, "x\n", "no-such-group-of-rod"), "");
  EXPECT_EQ(OwnerOf(file).mode, 0600u);
  EXPECT_EQ(ReadSmallFile(file, 100), "x\n");

  const fs::path elsewhere = root / "elsewhere";
  fs::create_symlink(elsewhere, file + ".new");
  EXPECT_NE(WriteGroupReadableFile(file, "y\n", "no-such-group-of-rod"), "");
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_EQ(ReadSmallFile(file, 100), "x\n") << "the old file stays";
}
#endif

}  // namespace
}  // namespace rod::platform

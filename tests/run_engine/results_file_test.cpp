#include "run_engine/results_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rod::engine {
namespace {

namespace fs = std::filesystem;

class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("rod_results_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(ResultsFileTest, AppendsLinesInWindows1251WithCrLf) {
  ResultsFile f;
  f.name = Path("cell-00000001.txt");
  ASSERT_EQ(CreateResultsFile(f, {"Объект: Я", "   Cycle"}), LineOutcome::kWritten);
  ASSERT_EQ(WriteResultsLine(f, ""), LineOutcome::kWritten);
  ASSERT_EQ(WriteResultsLine(f, "       1"), LineOutcome::kWritten);
  // "Объект: Я" in Windows-1251: CE E1 FA E5 EA F2 3A 20 DF.
  EXPECT_EQ(Bytes(f.name), "\xCE\xE1\xFA\xE5\xEA\xF2: \xDF\r\n   Cycle\r\n\r\n       1\r\n");

  // Created afresh: the old content goes.
  ASSERT_EQ(CreateResultsFile(f, {"new"}), LineOutcome::kWritten);
  EXPECT_EQ(Bytes(f.name), "new\r\n");
}

TEST_F(ResultsFileTest, HoldsLinesWhileTheFileWillNotOpenAndWritesThemInOrderLater) {
  const fs::path sub = dir_ / "share";
  ResultsFile f;
  f.name = (sub / "cell-CLK.txt").string();  // the directory is not there yet
  EXPECT_EQ(CreateResultsFile(f, {"header"}), LineOutcome::kHeldRefused);
  EXPECT_EQ(WriteResultsLine(f, "row 1"), LineOutcome::kHeldRefused);
  EXPECT_EQ(HeldLineCount(f), 2u);
  EXPECT_FALSE(fs::exists(f.name));

  fs::create_directories(sub);
  EXPECT_EQ(WriteResultsLine(f, "row 2"), LineOutcome::kWritten);
  EXPECT_TRUE(f.held.empty());
  EXPECT_EQ(Bytes(f.name), "header\r\nrow 1\r\nrow 2\r\n");
}

TEST_F(ResultsFileTest, HeldLinesGoToTheFileTheyWereWrittenFor) {
  const fs::path sub = dir_ / "share";
  ResultsFile f;
  f.name = (sub / "cell-00000001.txt").string();
  WriteResultsLine(f, "cycle 1 row");
  CloseResultsFile(f);
  f.name = (sub / "cell-00000002.txt").string();  // the next cycle's file
  EXPECT_EQ(CreateResultsFile(f, {"header 2"}), LineOutcome::kHeldRefused);

  fs::create_directories(sub);
  EXPECT_EQ(WriteResultsLine(f, "cycle 2 row"), LineOutcome::kWritten);
  EXPECT_EQ(Bytes((sub / "cell-00000001.txt").string()), "cycle 1 row\r\n");
  EXPECT_EQ(Bytes(f.name), "header 2\r\ncycle 2 row\r\n");
}

TEST_F(ResultsFileTest, AShutFileDoesNotHoldBackTheLinesOfTheFilesAfterIt) {
  const fs::path sub = dir_ / "share";
  ResultsFile f;
  f.name = (sub / "cell-00000001.txt").string();
  EXPECT_EQ(WriteResultsLine(f, "cycle 1 row"), LineOutcome::kHeldRefused);
  f.name = Path("cell-00000002.txt");
  EXPECT_EQ(CreateResultsFile(f, {"header 2"}), LineOutcome::kHeldRefused);  // 1 still waits
  EXPECT_EQ(WriteResultsLine(f, "cycle 2 row"), LineOutcome::kHeldRefused);
  EXPECT_EQ(Bytes(f.name), "header 2\r\ncycle 2 row\r\n");
  EXPECT_EQ(HeldLineCount(f), 1u);

  fs::create_directories(sub);
  EXPECT_EQ(FlushHeldLines(f), LineOutcome::kWritten);
  EXPECT_EQ(Bytes((sub / "cell-00000001.txt").string()), "cycle 1 row\r\n");
}

TEST_F(ResultsFileTest, AFailedWriteClosesTheFileAndKeepsTheLine) {
  ResultsFile f;
  f.name = "/dev/full";  // opens, but every write fails
  if (!fs::exists(f.name)) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(WriteResultsLine(f, "row"), LineOutcome::kHeldFailed);
  EXPECT_FALSE(f.handle.IsOpen());
  EXPECT_EQ(HeldLineCount(f), 1u);

  // Once the lines have somewhere to go, the periodic retry delivers them.
  f.held.front().path = Path("moved.txt");
  EXPECT_EQ(FlushHeldLines(f), LineOutcome::kWritten);
  EXPECT_EQ(Bytes(Path("moved.txt")), "row\r\n");
}

// A DataFrame's rows: held while deferred, then written together. When the write stops part
// way (here the process's file size limit lets only the first row and a half through), the
// part that got through is cut off and every row stays held, so the retry writes them whole
// after the header and no fragment is left before them.
TEST_F(ResultsFileTest, DeferredLinesAreWrittenTogetherOrNotAtAll) {
  ResultsFile f;
  f.name = Path("cell-00000001.txt");
  ASSERT_EQ(CreateResultsFile(f, {"header"}), LineOutcome::kWritten);
  f.deferred = true;
  for (const char* row : {"row 1", "row 2", "row 3"})
    EXPECT_EQ(WriteResultsLine(f, row), LineOutcome::kDeferred);
  EXPECT_EQ(Bytes(f.name), "header\r\n");
  EXPECT_EQ(HeldLineCount(f), 3u);
  f.deferred = false;

#ifdef _WIN32
  GTEST_SKIP() << "no file size limit here to cut a write short";
#else
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  tight.rlim_cur = 8 + 7 + 3;  // "header\r\n", "row 1\r\n" and 3 bytes of "row 2"
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  const LineOutcome limited = FlushHeldLines(f);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(limited, LineOutcome::kHeldFailed);
  EXPECT_EQ(Bytes(f.name), "header\r\n");
  EXPECT_EQ(HeldLineCount(f), 3u);

  EXPECT_EQ(FlushHeldLines(f), LineOutcome::kWritten);
  EXPECT_EQ(Bytes(f.name), "header\r\nrow 1\r\nrow 2\r\nrow 3\r\n");
#endif
}

TEST_F(ResultsFileTest, WithoutANameNothingIsWrittenOrHeld) {
  ResultsFile f;
  EXPECT_EQ(WriteResultsLine(f, "row"), LineOutcome::kNoFile);
  EXPECT_EQ(CreateResultsFile(f, {"header"}), LineOutcome::kNoFile);
  EXPECT_TRUE(f.held.empty());
}

TEST_F(ResultsFileTest, ARenameWithoutCloseStillWritesToTheNewName) {
  ResultsFile f;
  f.name = Path("a.txt");
  WriteResultsLine(f, "to a");
  f.name = Path("b.txt");
  WriteResultsLine(f, "to b");
  EXPECT_EQ(Bytes(Path("a.txt")), "to a\r\n");
  EXPECT_EQ(Bytes(Path("b.txt")), "to b\r\n");
}

}  // namespace
}  // namespace rod::engine

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp1251.h"

namespace rod::platform {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rod_text_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_;
};

TEST_F(TextFileTest, WritesWindows1251WithCrLfAndNoByteOrderMark) {
  const std::string path = Path("a.txt");
  ASSERT_TRUE(WriteTextLines(path, {"Объект: ячейка", "   Cycle"}));
  // "Об" in Windows-1251 is CE E1; every line ends CR LF.
  const std::string bytes = Bytes(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCE);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE1);
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "   Cycle\r\n");
  EXPECT_EQ(bytes.find("\r\n"), 14u);  // one byte a character

  auto lines = ReadTextLines(path);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"Объект: ячейка", "   Cycle"}));
}

TEST_F(TextFileTest, AppendsAndReadsLoneLfAndAnUnendedLastLine) {
  const std::string path = Path("b.txt");
  ASSERT_TRUE(AppendTextLines(path, {"1"}));
  ASSERT_TRUE(AppendTextLines(path, {"2"}));
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << "3\n4";
  }
  auto lines = ReadTextLines(path);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(ReadTextLines(Path("missing.txt")), std::nullopt);
  ASSERT_TRUE(WriteTextLines(Path("empty.txt"), {}));
  EXPECT_EQ(ReadTextLines(Path("empty.txt"))->size(), 0u);
}

TEST_F(TextFileTest, AppendFileKeepsLinesFlushedBetweenWrites) {
  const std::string path = Path("c.txt");
  AppendFile f;
  EXPECT_FALSE(f.WriteLine("nowhere"));
  ASSERT_TRUE(f.Open(path));
  ASSERT_TRUE(f.WriteLine("Прервано"));
  EXPECT_EQ(Bytes(path), Utf8ToCp1251("Прервано") + "\r\n");  // on disk before Close
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(f.Open(Path("no/such/dir/x.txt")));
}

TEST(Cp1251, ConvertsBothWaysAndReplacesWhatItCannotHold) {
  EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251("Ток @500мА: №1 ±")), "Ток @500мА: №1 ±");
  EXPECT_EQ(Utf8ToCp1251("a\u4e2db"), "a?b");  // a CJK character has no Windows-1251 code
  EXPECT_EQ(Utf8ToCp1251("мкА").size(), 3u);
}

}  // namespace
}  // namespace rod::platform

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp1251.h"
#include "platform/file_open.h"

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

// Operators name the folders and files after the object under test: Windows must create and
// open exactly these names, whatever its 8-bit code page.
// What a failed append is cut back with: the open file's size and its truncation.
TEST_F(TextFileTest, AnOpenFileIsMeasuredAndCutBack) {
  const std::string path = Path("open.txt");
  std::FILE* f = OpenFile(path, "ab");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(OpenFileSize(f), 0);
  ASSERT_GE(std::fputs("header\r\nrow", f), 0);
  ASSERT_EQ(std::fflush(f), 0);
  EXPECT_EQ(OpenFileSize(f), 11);
  EXPECT_TRUE(TruncateOpenFile(f, 8));
  EXPECT_EQ(OpenFileSize(f), 8);
  ASSERT_GE(std::fputs("row\r\n", f), 0);  // appending goes on at the new end
  std::fclose(f);
  EXPECT_EQ(Bytes(path), "header\r\nrow\r\n");
}

TEST_F(TextFileTest, CyrillicFolderAndFileNames) {
  const fs::path folder = dir_ / PathFromUtf8("Испытания");
  fs::create_directories(folder);
  const std::string path = Utf8FromPath(folder / PathFromUtf8("Ячейка №2.txt"));
  ASSERT_TRUE(WriteTextLines(path, {"Объект: Ячейка №2"}));
  AppendFile f;
  ASSERT_TRUE(f.Open(path));
  ASSERT_TRUE(f.WriteLine("Цикл 1"));
  f.Close();
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"Объект: Ячейка №2", "Цикл 1"}));

  // The names on disk are the ones asked for, not their 8-bit shadows.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_))
    names.push_back(Utf8FromPath(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{"Испытания"});
  names.clear();
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(Utf8FromPath(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{"Ячейка №2.txt"});
}

TEST(Cp1251, ConvertsBothWaysAndReplacesWhatItCannotHold) {
  EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251("Ток @500мА: №1 ±")), "Ток @500мА: №1 ±");
  EXPECT_EQ(Utf8ToCp1251("a\u4e2db"), "a?b");      // a CJK character has no Windows-1251 code
  EXPECT_EQ(Utf8ToCp1251("a\U0001F600b"), "a?b");  // nor one outside the basic plane
  EXPECT_EQ(Utf8ToCp1251("мкА").size(), 3u);
}

// Code points checked against the published Windows-1251 table, one from each region of it.
TEST(Cp1251, CodesOfTheTable) {
  struct Case {
    unsigned char code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x41, "A"},      {0x80, "Ђ"}, {0x88, "€"}, {0x96, "–"},      {0x99, "™"},
      {0xA0, "\u00A0"}, {0xA5, "Ґ"}, {0xA8, "Ё"}, {0xAD, "\u00AD"}, {0xB0, "°"},
      {0xB1, "±"},      {0xB5, "µ"}, {0xB8, "ё"}, {0xB9, "№"},      {0xBF, "ї"},
      {0xC0, "А"},      {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.code));
    EXPECT_EQ(Cp1251ToUtf8(byte), c.utf8) << int(c.code);
    EXPECT_EQ(Utf8ToCp1251(c.utf8), byte) << int(c.code);
  }
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "?");  // the one byte the code page leaves undefined
}

TEST(Cp1251, MalformedUtf8BecomesOneQuestionMarkPerBrokenSequence) {
  const struct {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"a\x80z", "a?z"},        // stray continuation byte
      {"a\xD0", "a?"},          // truncated at the end
      {"\xD0Я", "?\xDF"},       // truncated before another character, which survives
      {"\xE2\x84x", "?x"},      // three-byte sequence cut after two
      {"\xC0\x80", "??"},       // overlong NUL: invalid lead, then a stray byte
      {"\xED\xA0\x80", "?"},    // a surrogate
      {"\xF8\x88\x80", "???"},  // no such lead byte
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace rod::platform

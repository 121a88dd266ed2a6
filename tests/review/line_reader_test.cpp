// Results files read as a stream of lines.

#include "review/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "review_fixture.h"

namespace rod::review::test {
namespace {

class LineReaderTest : public ReviewTest {
 protected:
  std::string WriteBytes(const std::string& bytes) {
    const std::string path = Path("f.txt");
    // Binary mode keeps CR LF and Windows-1251 bytes exactly as given, and the temporary stream is
    // closed before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(LineReaderTest, LineEndsAndEncodings) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // CR LF, a lone LF and a trailing lone CR each end a line; an empty file gives no lines;
  // Windows-1251 bytes come back as UTF-8.
  const std::vector<Case> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // LF only; a last line without an end
      {"\r\n\r\n", {"", ""}},
      {"x\r", {"x"}},
      {"\xCE\xE1\xFA\xE5\xEA\xF2: A\r\n", {"Объект: A"}},  // Windows-1251
  };
  for (const Case& c : cases) {
    const auto lines = ReadLines(WriteBytes(c.bytes));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, c.lines) << c.bytes;
  }
}

TEST_F(LineReaderTest, LinesAcrossChunkBoundariesAndLongerThanAChunk) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int k = 0; k < 20000; ++k) {  // about 1.4 MB: many chunk boundaries
    expected.push_back(Row(k, k, 3.5, 100));
    bytes += expected.back() + "\r\n";
  }
  expected.push_back(std::string(700000, 'y'));  // longer than a chunk
  bytes += expected.back() + "\r\n";
  expected.push_back("end");
  // There is no line end after the last line, so the reader must still return it at end of file.
  bytes += "end";
  LineReader reader;
  ASSERT_TRUE(reader.Open(WriteBytes(bytes)));
  std::size_t n = 0;
  while (auto line = reader.Next()) {
    ASSERT_LT(n, expected.size());
    ASSERT_EQ(*line, expected[n]) << n;
    ++n;
  }
  EXPECT_EQ(n, expected.size());
  EXPECT_FALSE(reader.Failed());
  // BytesRead counts every byte consumed, line ends included, so it equals the file's size.
  EXPECT_EQ(reader.BytesRead(), bytes.size());
}

TEST_F(LineReaderTest, FilesThatCannotBeReadGiveNothingAndTheirError) {
  int error = 0;
  EXPECT_FALSE(ReadLines(Path("none.txt"), &error));
  EXPECT_EQ(error, ENOENT);
  // Each failure sets error again, so this check sees only EISDIR and not the earlier ENOENT.
  EXPECT_FALSE(ReadLines(Path(""), &error));  // a directory
  EXPECT_EQ(error, EISDIR);
}

}  // namespace
}  // namespace rod::review::test

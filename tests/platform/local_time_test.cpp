/*
 * Checks two platform helpers: FormatDateTime gives a zero-padded day.month.year date and a time
 * whose hour is not padded, and LocalIPv4Address gives either nothing or a non-loopback dotted
 * quad.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include "platform/local_address.h"

namespace rod::platform {
namespace {

TEST(LocalTime, ShortDateAndLongTimeTexts) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 January 2026.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 4;
  t.tm_sec = 9;
  const DateTimeTexts texts = FormatDateTime(t);
  EXPECT_EQ(texts.date, "05.01.2026");
  EXPECT_EQ(texts.time, "7:04:09");
  t.tm_hour = 23;
  EXPECT_EQ(FormatDateTime(t).time, "23:04:09");
}

TEST(LocalAddress, IsEmptyOrADottedQuad) {
  const std::string a = LocalIPv4Address();
  if (a.empty()) GTEST_SKIP() << "no IPv4 interface here";
  int dots = 0;
  for (char c : a) {
    ASSERT_TRUE(c == '.' || (c >= '0' && c <= '9')) << a;
    dots += c == '.';
  }
  EXPECT_EQ(dots, 3) << a;
  EXPECT_NE(a.rfind("127.", 0), 0u) << "a loopback address says nothing to the operator";
}

}  // namespace
}  // namespace rod::platform

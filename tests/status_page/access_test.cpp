// The token rule: who is admitted, how a token file is read, what a new token looks like.

#include <gtest/gtest.h>

#include <set>

#include "status_page/access.h"

namespace rod::status_page {
namespace {

// Builds a GET for /api/status with the given query map. A cookie field is set only when the text
// is non-empty, so the default argument leaves the request with no cookie field at all, which is
// the case the guarded checks expect to fail.
Request With(std::map<std::string, std::string> query, std::string cookie = "") {
  Request r;
  r.method = "GET";
  r.path = "/api/status";
  r.query = std::move(query);
  if (!cookie.empty()) r.fields["cookie"] = cookie;
  return r;
}

// A default Access admits every request, even one carrying no token. Once a token is set, the
// query value or the rod_token cookie must match it byte for byte. The cases cover a prefix one
// shorter, one extra character, a different first or last character, and an empty value. The
// cookie may come first or after another pair, but a longer name that ends in rod_token does not
// count. TokenInQuery looks only at the query, so a matching cookie alone gives false.
TEST(Access, AdmitsOnlyTheExactTokenInQueryOrCookie) {
  const Access open{};
  const Access guarded{"0123456789abcdef0123"};
  EXPECT_TRUE(Admitted(With({}), open));
  EXPECT_FALSE(Admitted(With({}), guarded));
  EXPECT_TRUE(Admitted(With({{"token", "0123456789abcdef0123"}}), guarded));
  EXPECT_FALSE(Admitted(With({{"token", "0123456789abcdef012"}}), guarded));    // a prefix
  EXPECT_FALSE(Admitted(With({{"token", "0123456789abcdef01234"}}), guarded));  // longer
  EXPECT_FALSE(Admitted(With({{"token", "1123456789abcdef0123"}}), guarded));
  EXPECT_FALSE(Admitted(With({{"token", ""}}), guarded));
  EXPECT_TRUE(Admitted(With({}, "x=1; rod_token=0123456789abcdef0123"), guarded));
  EXPECT_TRUE(Admitted(With({}, "rod_token=0123456789abcdef0123; x=1"), guarded));
  EXPECT_FALSE(Admitted(With({}, "x_rod_token=0123456789abcdef0123"), guarded));
  EXPECT_FALSE(Admitted(With({}, "rod_token=0123456789abcdef0124"), guarded));
  EXPECT_TRUE(TokenInQuery(With({{"token", "0123456789abcdef0123"}}), guarded));
  EXPECT_FALSE(TokenInQuery(With({}, "rod_token=0123456789abcdef0123"), guarded));
}

// TokenFromText trims blanks around the first line and drops everything after the line break. It
// gives a false-testing result and fills the error text for empty input, a 5-character value, an
// inner blank, an '&', non-ASCII letters, and 257 characters.
TEST(Access, ReadsATokenFileOrSaysWhyNot) {
  std::string error;
  EXPECT_EQ(TokenFromText("  abcdefghijklmnop_-.~  \r\nsecond line", error),
            "abcdefghijklmnop_-.~");
  for (const char* bad :
       {"", "short", "abcdefghijklmnop q", "abcdefghijklmnop&x=1", "абвгдеёжзийклмноп"}) {
    error.clear();
    EXPECT_FALSE(TokenFromText(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_FALSE(TokenFromText(std::string(257, 'a'), error));
}

// Each of twenty calls must give 64 lower-case hex digits, and the set must end with twenty
// entries, so no two tokens repeat.
TEST(Access, NewTokensAre64HexDigitsAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string t = NewToken();
    ASSERT_EQ(t.size(), 64u);
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace rod::status_page

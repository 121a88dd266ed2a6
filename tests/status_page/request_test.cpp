// The request head parser: what it accepts, and the status it gives each malformed or
// oversized head.

#include <gtest/gtest.h>

#include <string>

#include "status_page/http_request.h"

namespace rod::status_page {
namespace {

using State = ParseResult::State;

// One head to parse, with the state and HTTP status the parser must give; the status is 0 for
// every case that is not kBad.
struct Case {
  const char* name;
  std::string bytes;
  State state;
  int status;
};

// A head is complete only once the blank line after the fields arrives; until then it is
// kIncomplete with no status, even when empty. Syntax faults give 400. Limits give their own
// codes: 414 for a target one longer than kMaxTarget, and 431 for kMaxFields plus one fields or a
// field line longer than kMaxHead. Both limit cases are reported before the head ends, so no more
// bytes need to be awaited.
TEST(RequestParser, GivesTheStateAndStatusOfEachHead) {
  const std::string longTarget = "/" + std::string(kMaxTarget, 'a');
  const std::string manyFields = [] {
    std::string s = "GET / HTTP/1.1\r\n";
    for (std::size_t i = 0; i <= kMaxFields; ++i)
      s += "X-" + std::to_string(i) + ": 1\r\n";
    return s + "\r\n";
  }();
  const Case cases[] = {
      {"plain", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", State::kComplete, 0},
      {"HTTP/1.0 without fields", "GET /metrics HTTP/1.0\r\n\r\n", State::kComplete, 0},
      {"line not ended", "GET / HTTP/1.1", State::kIncomplete, 0},
      {"fields not ended", "GET / HTTP/1.1\r\nHost: x\r\n", State::kIncomplete, 0},
      {"empty", "", State::kIncomplete, 0},
      {"no version", "GET /\r\n\r\n", State::kBad, 400},
      {"other version", "GET / HTTP/2.0\r\n\r\n", State::kBad, 400},
      {"absolute target", "GET http://x/ HTTP/1.1\r\n\r\n", State::kBad, 400},
      {"method with a slash", "G/T / HTTP/1.1\r\n\r\n", State::kBad, 400},
      {"bad escape", "GET /%zz HTTP/1.1\r\n\r\n", State::kBad, 400},
      {"cut escape", "GET /a%2 HTTP/1.1\r\n\r\n", State::kBad, 400},
      {"NUL in the path", "GET /a%00b HTTP/1.1\r\n\r\n", State::kBad, 400},
      {"field without a colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", State::kBad, 400},
      {"field name with a blank", "GET / HTTP/1.1\r\nHo st: x\r\n\r\n", State::kBad, 400},
      {"control byte in a value",
       "GET / HTTP/1.1\r\nHost: a\x01"
       "b\r\n\r\n",
       State::kBad, 400},
      {"target too long", "GET " + longTarget + " HTTP/1.1\r\n\r\n", State::kBad, 414},
      {"target too long, still coming", "GET " + longTarget + longTarget, State::kBad, 414},
      {"too many fields", manyFields, State::kBad, 431},
      {"fields too long", "GET / HTTP/1.1\r\nX: " + std::string(kMaxHead, 'v') + "\r\n\r\n",
       State::kBad, 431},
      {"fields too long, still coming", "GET / HTTP/1.1\r\nX: " + std::string(kMaxHead, 'v'),
       State::kBad, 431},
  };
  for (const Case& c : cases) {
    Request r;
    const ParseResult result = ParseRequest(c.bytes, r);
    EXPECT_EQ(result.state, c.state) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
  }
}

// The path is percent-decoded, so %61 becomes 'a'. In the query, %2B gives '+', a plain '+' gives
// a blank, and a name without '=' maps to an empty value. Field names are lower-cased, blanks
// around values are trimmed, and repeated fields are joined with ", " in arrival order. headSize
// runs through the final blank line and stops before the body.
TEST(RequestParser, SplitsPathQueryAndFields) {
  const std::string head =
      "HEAD /api/st%61tus?token=ab%2Bc+d&x&token=second HTTP/1.1\r\n"
      "Host: 127.0.0.1\r\nCOOKIE: a=1\r\ncookie:  b=2 \r\n\r\nbody";
  Request r;
  const ParseResult result = ParseRequest(head, r);
  ASSERT_EQ(result.state, State::kComplete);
  EXPECT_EQ(result.headSize, head.size() - 4);  // the body is not part of the head
  EXPECT_EQ(r.method, "HEAD");
  EXPECT_EQ(r.path, "/api/status");
  EXPECT_EQ(r.query.at("token"), "ab+c d");  // the first of a repeated name
  EXPECT_EQ(r.query.at("x"), "");
  EXPECT_EQ(r.fields.at("host"), "127.0.0.1");
  EXPECT_EQ(r.fields.at("cookie"), "a=1, b=2");
}

}  // namespace
}  // namespace rod::status_page

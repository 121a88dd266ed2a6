#pragma once
// The HTTP/1.x request head as the status server reads it: request line and header fields,
// nothing else (the server answers one request per connection and never reads a body).
// Pure: bytes in, a request or the HTTP status of what is wrong with them out.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace rod::status_page {

inline constexpr std::size_t kMaxTarget = 2048;  // longer: 414
inline constexpr std::size_t kMaxHead = 8192;    // request line and fields; longer: 431
inline constexpr std::size_t kMaxFields = 40;    // more: 431

struct Request {
  std::string method;
  std::string path;                           // percent-decoded, without the query
  std::map<std::string, std::string> query;   // percent-decoded; the first of a repeated name
  std::map<std::string, std::string> fields;  // names in lower case; repeats joined with ", "
};

struct ParseResult {
  enum class State { kIncomplete, kComplete, kBad } state = State::kIncomplete;
  int status = 0;            // kBad: 400, 414 or 431
  std::size_t headSize = 0;  // kComplete: bytes up to and including the empty line
};

// Parses the head at the start of `bytes`. kIncomplete when the empty line has not come yet
// (and nothing seen so far is wrong or over a limit).
ParseResult ParseRequest(std::string_view bytes, Request& out);

// "a%20b+c" -> "a b c" as forms write query values; nothing when an escape is malformed.
bool PercentDecode(std::string_view text, bool plusIsSpace, std::string& out);

}  // namespace rod::status_page

/*
 * Parses the head of an HTTP/1.0 or 1.1 request from the bytes received so far, so ParseRequest
 * can be called again on the growing buffer until it reports complete or bad. The request line is
 * checked and split into the method, the percent-decoded path and the query map. Each field line
 * is then checked, its name lowered and repeated names joined. The limits on target length, head
 * size and field count also apply to partial input, so an oversize head is refused before its end
 * arrives.
 */
#include "status_page/http_request.h"

#include <algorithm>

namespace rod::status_page {

namespace {

using State = ParseResult::State;

ParseResult Bad(int status) {
  return {State::kBad, status, 0};
}

bool IsTokenChar(char c) {
  // RFC 9110 tchar
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

bool ParseQuery(std::string_view text, std::map<std::string, std::string>& out) {
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    // Empty pairs from "&&" or a trailing '&' are skipped. A name without '=' maps to an empty
    // value, and emplace keeps the first value of a repeated name.
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    std::string name, value;
    if (!PercentDecode(pair.substr(0, eq), true, name)) return false;
    if (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), true, value))
      return false;
    out.emplace(std::move(name), std::move(value));
  }
  return true;
}

// "GET /path?query HTTP/1.1"
int ParseRequestLine(std::string_view line, Request& out) {
  const std::size_t sp1 = line.find(' ');
  if (sp1 == std::string_view::npos || sp1 == 0) return 400;
  const std::string_view method = line.substr(0, sp1);
  if (!std::all_of(method.begin(), method.end(), IsTokenChar)) return 400;
  const std::size_t sp2 = line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos) return 400;
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return 400;
  // The length is checked on the raw target, before decoding shrinks its escapes.
  if (target.size() > kMaxTarget) return 414;
  // Origin form only: the server is nobody's proxy.
  if (target.empty() || target[0] != '/') return 400;
  for (char c : target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return 400;
  const std::size_t q = target.find('?');
  if (!PercentDecode(target.substr(0, q), false, out.path)) return 400;
  // A decoded "%00" is refused, so the path never holds an embedded NUL.
  if (out.path.find('\0') != std::string::npos) return 400;
  if (q != std::string_view::npos && !ParseQuery(target.substr(q + 1), out.query)) return 400;
  out.method = method;
  return 0;
}

}  // namespace

bool PercentDecode(std::string_view text, bool plusIsSpace, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape needs two characters after the '%'. In "a%2" the '%' is at 1 and 1+2 equals the
      // size 3, so decoding fails.
      if (i + 2 >= text.size()) return false;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
  }
  return true;
}

ParseResult ParseRequest(std::string_view bytes, Request& out) {
  // Reset on each call, so a call on the grown buffer starts from an empty request.
  out = Request{};
  // The request line, once it is whole; a line still coming may already be too long.
  const std::size_t lineEnd = bytes.find("\r\n");
  if (lineEnd == std::string_view::npos) {
    // The request line may hold the target plus 64 bytes for the method, spaces and version. Past
    // that, with no CRLF yet, the line is already over its limit and gets 414 without waiting for
    // its end.
    if (bytes.size() > kMaxTarget + 64) return Bad(414);
    return {};
  }
  if (lineEnd > kMaxTarget + 64) return Bad(414);
  if (const int status = ParseRequestLine(bytes.substr(0, lineEnd), out)) return Bad(status);

  std::size_t pos = lineEnd + 2;
  std::size_t count = 0;
  for (;;) {
    // The head limit counts from the start of the buffer, request line included. Any field line
    // ending past 8192 bytes gives 431.
    if (pos > kMaxHead) return Bad(431);
    const std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string_view::npos) {
      if (bytes.size() > kMaxHead) return Bad(431);
      return {};
    }
    if (end + 2 > kMaxHead) return Bad(431);
    // An empty line ends the head, and headSize counts through its CRLF.
    if (end == pos) return {State::kComplete, 0, end + 2};
    if (++count > kMaxFields) return Bad(431);
    const std::string_view line = bytes.substr(pos, end - pos);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Bad(400);
    const std::string_view name = line.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return Bad(400);
    const std::string_view value = Trim(line.substr(colon + 1));
    for (char c : value)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return Bad(400);
    // Names are lowered so lookups such as "cookie" match any case. A repeated field is appended
    // to the earlier value after ", ".
    std::string& slot = out.fields[Lower(name)];
    if (!slot.empty()) slot += ", ";
    slot += value;
    pos = end + 2;
  }
}

}  // namespace rod::status_page

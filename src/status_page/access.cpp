/*
 * Decides whether a status-page request may be served. Admitted lets everything through when no
 * token is set; otherwise it accepts the token from the query parameter or from the rod_token
 * cookie, each checked with SameSecret through libsodium's constant-time comparison. NewToken
 * makes a fresh random token and TokenFromText checks one read from a file. Both yield only
 * URL-safe characters, so the token can sit unescaped in a query and in a cookie.
 */
#include "status_page/access.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace rod::status_page {

namespace {

bool UrlSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The value of cookie `name` in a Cookie field ("a=1; rod_token=..."), or empty.
std::string_view CookieValue(std::string_view field, std::string_view name) {
  // Splits at each ';', drops leading spaces and returns the value of the first pair whose name
  // matches exactly. A pair such as "rod_token=" with nothing after it is passed over, because the
  // pair must be longer than the name, so an empty result means absent or empty alike.
  while (!field.empty()) {
    const std::size_t semi = field.find(';');
    std::string_view pair = field.substr(0, semi);
    field = semi == std::string_view::npos ? std::string_view() : field.substr(semi + 1);
    while (!pair.empty() && pair.front() == ' ')
      pair.remove_prefix(1);
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
  }
  return {};
}

}  // namespace

std::string NewToken() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  sodium_memzero(bytes, sizeof bytes);
  return hex;
}

std::optional<std::string> TokenFromText(std::string_view text, std::string& error) {
  text = text.substr(0, text.find_first_of("\r\n"));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.size() < 16 || text.size() > 256) {
    error = "the token must have 16 to 256 characters";
    return std::nullopt;
  }
  if (!std::all_of(text.begin(), text.end(), UrlSafe)) {
    error = "the token may hold only letters, digits, '-', '.', '_' and '~'";
    return std::nullopt;
  }
  return std::string(text);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // Empty texts never match, so an empty token or an empty cookie value is never accepted.
  // Differing lengths return early, which reveals only the length.
  if (a.size() != b.size() || a.empty()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool TokenInQuery(const Request& request, const Access& access) {
  const auto it = request.query.find("token");
  return it != request.query.end() && SameSecret(it->second, access.token);
}

bool Admitted(const Request& request, const Access& access) {
  if (access.token.empty()) return true;
  if (TokenInQuery(request, access)) return true;
  const auto cookie = request.fields.find("cookie");
  return cookie != request.fields.end() &&
         SameSecret(CookieValue(cookie->second, kTokenCookie), access.token);
}

}  // namespace rod::status_page

#pragma once
// Who may read the status page. On 127.0.0.1 only this computer's users can connect, so no
// token is asked there (unless one is given); on any other address every request must carry
// the access token: a query parameter `token`, which the server answers with an HttpOnly
// cookie so the page's own requests carry it without script ever seeing it.

#include <optional>
#include <string>
#include <string_view>

#include "status_page/http_request.h"

namespace rod::status_page {

inline constexpr const char* kTokenCookie = "rod_token";

struct Access {
  std::string token;  // empty: no token asked
};

// 32 random bytes from libsodium's generator, as 64 hexadecimal digits.
std::string NewToken();

// A token read from a file: its first line without surrounding blanks; 16 to 256 characters
// that need no escaping in a URL (letters, digits, "-", ".", "_", "~"). Else nothing, and
// `error` says why.
std::optional<std::string> TokenFromText(std::string_view text, std::string& error);

// Whether the request carries the token (in the query or the cookie); compared in time that
// does not depend on where they differ.
bool Admitted(const Request& request, const Access& access);

// Whether the token came in the query (the server then sets the cookie).
bool TokenInQuery(const Request& request, const Access& access);

// Equal texts, in time independent of their content (the length is not a secret).
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace rod::status_page

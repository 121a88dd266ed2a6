/*
 * Splits at the last colon: "host:8080" gives host and 8080, and "host" gives host and port 0. The
 * address and port are set even when false is returned.
 */
#include "platform/redirecting_socket.h"

#include "base/number_text.h"

namespace rod::platform {

bool SplitAddress(std::string text, std::string& address, std::uint16_t& port) {
  const auto colon = text.rfind(':');
  port = 0;
  address = text.substr(0, colon);
  if (colon == std::string::npos) return !address.empty();
  const auto n = ParseInteger(text.substr(colon + 1));
  if (!n || *n < 1 || *n > 65535) return false;
  port = static_cast<std::uint16_t>(*n);
  return !address.empty();
}

}  // namespace rod::platform

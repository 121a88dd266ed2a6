/*
 * Pulls the two status-page options out of a front end's argument list into ServeOptions and keeps
 * every other argument, in its order, for the next parser.
 */
#include "status_page/serve_options.h"

#include <charconv>

namespace rod::status_page {

namespace {

// Takes only a whole decimal number from 0 to 65535: "8080x" fails the end check, "" fails as
// empty, "70000" fails the range, and a sign fails in from_chars.
bool ParsePort(const std::string& text, std::uint16_t& port) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535)
    return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

bool TakeServeOptions(std::vector<std::string>& args, ServeOptions& out, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--serve" && a != "--serve-token-file") {
      rest.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (a == "--serve-token-file") {
      out.tokenFile = value;
      continue;
    }
    // The last colon splits the address from the port, so "[::1]:80" gives "[::1]" and then "::1"
    // once the brackets go. With no colon the whole value is the port and the default address
    // stays.
    const std::size_t colon = value.rfind(':');
    if (colon != std::string::npos) {
      out.address = value.substr(0, colon);
      if (out.address.size() > 2 && out.address.front() == '[' && out.address.back() == ']')
        out.address = out.address.substr(1, out.address.size() - 2);
    }
    if ((colon != std::string::npos && out.address.empty()) ||
        !ParsePort(colon == std::string::npos ? value : value.substr(colon + 1), out.port)) {
      error = "--serve is [ADDRESS:]PORT, PORT from 0 to 65535";
      return false;
    }
    out.enabled = true;
  }
  if (!out.tokenFile.empty() && !out.enabled) {
    error = "--serve-token-file needs --serve";
    return false;
  }
  // `args` loses the options only here; after any error it is left as it came.
  args = std::move(rest);
  return true;
}

}  // namespace rod::status_page

#pragma once
// The command-line options of the status page, the same for `rod` and `rod-run test|resume`:
//   --serve [ADDRESS:]PORT     serve the page on ADDRESS (127.0.0.1) and PORT (0: any free one)
//   --serve-token-file FILE    the access token to ask for, instead of a random one

#include <cstdint>
#include <string>
#include <vector>

namespace rod::status_page {

struct ServeOptions {
  bool enabled = false;
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  std::string tokenFile;  // empty: a random token where one is needed
};

// Takes both options out of `args`, leaving the others for the front end's own parser.
// False with `error` set when a value is missing or malformed.
bool TakeServeOptions(std::vector<std::string>& args, ServeOptions& out, std::string& error);

}  // namespace rod::status_page

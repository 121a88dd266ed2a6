#pragma once

#include <string>

namespace rod::platform {

// The dotted IPv4 address this computer's host name resolves to; when the name resolves to a
// loopback address only, the first non-loopback IPv4 address of an interface; empty when
// there is none.
std::string LocalIPv4Address();

}  // namespace rod::platform

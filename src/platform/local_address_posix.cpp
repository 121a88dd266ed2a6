/*
 * POSIX side of the address lookup: no socket library needs starting, and the interfaces come from
 * getifaddrs, walked until the first non-loopback IPv4 address, with entries that have no address
 * skipped.
 */
#include <ifaddrs.h>
#include <netinet/in.h>

#include "platform/local_address_system.h"

namespace rod::platform::net {

bool StartSockets() {
  return true;
}

void StopSockets() {}

std::string FromInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (ifaddrs* p = list; p && found.empty(); p = p->ifa_next) {
    if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET) continue;
    const auto* a = reinterpret_cast<const sockaddr_in*>(p->ifa_addr);
    if (!IsLoopback(a)) found = Dotted(a);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace rod::platform::net

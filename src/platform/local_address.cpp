/*
 * Finds the machine's IPv4 address by resolving its own host name first, then, when that yields
 * nothing, from the system's interface list. The socket library is started around the lookup and
 * stopped only if it started. When it cannot be started, the host name is skipped and only the
 * interfaces are tried. Dotted and IsLoopback are shared with each system's interface search.
 */
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>
#endif

#include "platform/local_address.h"
#include "platform/local_address_system.h"

namespace rod::platform {

namespace net {

std::string Dotted(const sockaddr_in* a) {
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) return {};
  return text;
}

bool IsLoopback(const sockaddr_in* a) {
  return (ntohl(a->sin_addr.s_addr) >> 24) == 127;
}

}  // namespace net

namespace {

using namespace net;

std::string FromHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0) return {};
  std::string found;
  for (addrinfo* p = list; p && found.empty(); p = p->ai_next) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
    if (!IsLoopback(a)) found = Dotted(a);
  }
  freeaddrinfo(list);
  return found;
}

}  // namespace

std::string LocalIPv4Address() {
  const bool started = StartSockets();
  std::string address = started ? FromHostName() : std::string();
  if (address.empty()) address = FromInterfaces();
  if (started) StopSockets();
  return address;
}

}  // namespace rod::platform

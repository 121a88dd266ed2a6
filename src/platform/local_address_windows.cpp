#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h:
#include <iphlpapi.h>

#include <vector>

#include "platform/local_address.h"

namespace rod::platform {

namespace {

std::string Dotted(const sockaddr_in* a) {
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) return {};
  return text;
}

bool IsLoopback(const sockaddr_in* a) {
  return (ntohl(a->sin_addr.s_addr) >> 24) == 127;
}

// Winsock must be started in every process that resolves names; the start is counted, so
// this does not disturb a socket library that started it too.
class WinsockUse {
 public:
  WinsockUse() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockUse() {
    if (started_) WSACleanup();
  }
  WinsockUse(const WinsockUse&) = delete;
  WinsockUse& operator=(const WinsockUse&) = delete;
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};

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

std::string FromInterfaces() {
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    result = GetAdaptersAddresses(
        AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (result != NO_ERROR) return {};
  for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
       adapter = adapter->Next) {
    if (adapter->OperStatus != IfOperStatusUp) continue;
    for (auto* u = adapter->FirstUnicastAddress; u; u = u->Next) {
      const sockaddr* s = u->Address.lpSockaddr;
      if (!s || s->sa_family != AF_INET) continue;
      const auto* a = reinterpret_cast<const sockaddr_in*>(s);
      if (!IsLoopback(a)) return Dotted(a);
    }
  }
  return {};
}

}  // namespace

std::string LocalIPv4Address() {
  const WinsockUse winsock;
  std::string address = winsock.Started() ? FromHostName() : std::string();
  if (address.empty()) address = FromInterfaces();
  return address;
}

}  // namespace rod::platform

#include "platform/local_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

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

}  // namespace

std::string LocalIPv4Address() {
  std::string address = FromHostName();
  if (address.empty()) address = FromInterfaces();
  return address;
}

}  // namespace rod::platform

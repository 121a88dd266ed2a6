#pragma once
// What local_address.cpp asks of each system's file (local_address_posix.cpp or
// local_address_windows.cpp); the name lookup itself is the same call on both.

#include <string>

struct sockaddr_in;

namespace rod::platform::net {

// Starts the system's socket library where names cannot be resolved without it (Winsock);
// false when it could not be started. Each true is matched by one StopSockets.
bool StartSockets();
void StopSockets();

// The first non-loopback IPv4 address of an interface, dotted; empty when there is none.
std::string FromInterfaces();

// Shared by both systems (local_address.cpp).
std::string Dotted(const sockaddr_in* a);
bool IsLoopback(const sockaddr_in* a);

}  // namespace rod::platform::net

#pragma once
// The socket the link talks through. The interface lives in platform/ so that the Asio
// socket there implements it without depending on the core; the Host hands it out.

#include "platform/client_socket.h"

namespace rod::link {

using ClientSocket = platform::ClientSocket;

}  // namespace rod::link

#pragma once
// One request, one response: the status server's whole behaviour apart from the sockets.
// Pure: the request, the latest snapshot and the access rule in; status, fields and body out.

#include <string>
#include <utility>
#include <vector>

#include "status_page/access.h"
#include "status_page/http_request.h"
#include "status_page/snapshot.h"

namespace rod::status_page {

struct Response {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> fields;  // besides the common ones
  std::string body;
  bool eventStream = false;  // /events: the head only; the server then sends events
  bool headOnly = false;     // HEAD: the head with the body's length, no body
};

Response Respond(const Request& request, const Snapshot& snapshot, const Access& access);

// A response for a request that could not be read (400, 414, 431, 503...).
Response ErrorResponse(int status);

// The status line and fields, ending with the empty line; Connection: close but for events.
std::string ResponseHead(const Response& response);

// One Server-Sent Event carrying the status JSON.
std::string StatusEvent(const Snapshot& snapshot);

}  // namespace rod::status_page

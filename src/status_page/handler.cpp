/*
 * Turns a parsed request into a Response. Respond checks access first, then the method, then
 * routes the path to the status JSON, one of the two chart JSONs, the Prometheus metrics, the
 * event stream or a static asset, and answers 404 for anything else. ResponseHead writes the
 * status line and fields for any Response, including ErrorResponse ones for requests that could
 * not be parsed. StatusEvent frames the same status JSON as one Server-Sent Event.
 */
#include "status_page/handler.h"

#include "status_page/render.h"
#include "status_page/web_assets.h"

namespace rod::status_page {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 303:
      return "See Other";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

Response Json(std::string body) {
  return {200, "application/json; charset=utf-8", {}, std::move(body)};
}

}  // namespace

Response ErrorResponse(int status) {
  Response r{status,
             "text/plain; charset=utf-8",
             {},
             std::to_string(status) + " " + Reason(status) + "\n"};
  // Each of these statuses gets the field its meaning calls for: the allowed methods for 405, the
  // authentication scheme for 401 and a retry delay in seconds for 503.
  if (status == 405) r.fields.push_back({"Allow", "GET, HEAD"});
  if (status == 401) r.fields.push_back({"WWW-Authenticate", "Bearer realm=\"rod\""});
  if (status == 503) r.fields.push_back({"Retry-After", "5"});
  return r;
}

Response Respond(const Request& request, const Snapshot& snapshot, const Access& access) {
  // Nothing, not even which paths exist, without the token.
  if (!Admitted(request, access)) return ErrorResponse(401);
  const bool head = request.method == "HEAD";
  if (request.method != "GET" && !head) return ErrorResponse(405);

  Response r;
  const std::string& path = request.path;
  if (path == "/api/status") {
    r = Json(StatusJson(snapshot));
  } else if (path == "/api/chart") {
    r = Json(ChartJson(snapshot.chart, snapshot.chartVersion));
  } else if (path == "/api/cycles") {
    r = Json(ChartJson(snapshot.analysis, snapshot.analysisVersion));
  } else if (path == "/metrics") {
    r = {200, "text/plain; version=0.0.4; charset=utf-8", {}, MetricsText(snapshot)};
  } else if (path == "/events") {
    r = {200, "text/event-stream; charset=utf-8", {}, {}};
    // A HEAD on /events does not open a stream: it gets an ordinary head with Content-Length 0.
    r.eventStream = !head;
  } else if (const Asset* asset = FindAsset(path)) {
    r = {200, std::string(asset->contentType), {}, std::string(asset->bytes)};
  } else {
    r = ErrorResponse(404);
  }
  // The cookie is set only on successful responses whose token came in the query. A request
  // admitted by its cookie alone gets no new one, and when no token is configured the cookie is
  // never set.
  if (r.status == 200 && !access.token.empty() && TokenInQuery(request, access)) {
    r.fields.push_back({"Set-Cookie", std::string(kTokenCookie) + "=" + access.token +
                                          "; Path=/; HttpOnly; SameSite=Strict"});
    // The page itself drops the token from the address bar and the history.
    if (path == "/" && !head) {
      r.status = 303;
      r.fields.push_back({"Location", "/"});
      r.body.clear();
    }
  }
  r.headOnly = head;
  return r;
}

std::string ResponseHead(const Response& r) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
  if (!r.contentType.empty()) head += "Content-Type: " + r.contentType + "\r\n";
  // An event stream has no known length, so this field is left out and the connection is kept
  // alive instead of closed.
  if (!r.eventStream) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  head +=
      "Cache-Control: no-store\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      "X-Frame-Options: DENY\r\n"
      "Referrer-Policy: no-referrer\r\n"
      "Content-Security-Policy: default-src 'self'; style-src 'self' 'unsafe-inline'; "
      "img-src 'self' data:; frame-ancestors 'none'\r\n";
  for (const auto& [name, value] : r.fields)
    head += name + ": " + value + "\r\n";
  head += r.eventStream ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  return head + "\r\n";
}

std::string StatusEvent(const Snapshot& snapshot) {
  return "event: status\ndata: " + StatusJson(snapshot) + "\n\n";
}

}  // namespace rod::status_page

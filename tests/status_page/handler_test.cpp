// One request to one response: routes, methods, the token and its cookie, the response head.

#include <gtest/gtest.h>

#include "status_page/handler.h"
#include "status_page/render.h"

namespace rod::status_page {
namespace {

// Makes a request with no query and no fields, so Respond sees neither a token nor a cookie.
Request Get(std::string path, std::string method = "GET") {
  Request r;
  r.method = std::move(method);
  r.path = std::move(path);
  return r;
}

// Each API route must return exactly what the matching render function gives for the same
// snapshot, with chart version 0. /api/cycles renders the analysis chart, not the live one.
// Unknown paths get a plain-text 404, and so does a known path with a trailing slash. The page,
// its script and style files and the license are checked only loosely. The page must load the
// script, each file must be 200 with over 100 bytes, and /events must be marked as an event
// stream.
TEST(Handler, RoutesEachPath) {
  Snapshot s;
  s.modeText = "Пауза";
  s.chart.title = "live";
  s.analysis.title = "per cycle";
  const struct {
    const char* path;
    int status;
    const char* type;
    std::string body;
  } cases[] = {
      {"/api/status", 200, "application/json; charset=utf-8", StatusJson(s)},
      {"/api/chart", 200, "application/json; charset=utf-8", ChartJson(s.chart, 0)},
      {"/api/cycles", 200, "application/json; charset=utf-8", ChartJson(s.analysis, 0)},
      {"/metrics", 200, "text/plain; version=0.0.4; charset=utf-8", MetricsText(s)},
      {"/nothing", 404, "text/plain; charset=utf-8", "404 Not Found\n"},
      {"/api/status/", 404, "text/plain; charset=utf-8", "404 Not Found\n"},
  };
  // An empty Access means no token is needed, so only routing decides the answer.
  for (const auto& c : cases) {
    const Response r = Respond(Get(c.path), s, {});
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.contentType, c.type) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
  }
  const Response page = Respond(Get("/"), s, {});
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("<script src=\"/uPlot.min.js\">"), std::string::npos);
  for (const char* file :
       {"/uPlot.min.js", "/uPlot.min.css", "/page.js", "/page.css", "/uPlot-LICENSE.txt"}) {
    const Response r = Respond(Get(file), s, {});
    EXPECT_EQ(r.status, 200) << file;
    EXPECT_GT(r.body.size(), 100u) << file;
  }
  EXPECT_NE(Respond(Get("/uPlot-LICENSE.txt"), s, {}).body.find("MIT"), std::string::npos);
  const Response events = Respond(Get("/events"), s, {});
  EXPECT_TRUE(events.eventStream);
  EXPECT_EQ(events.contentType, "text/event-stream; charset=utf-8");
}

// Any method other than GET and HEAD gets 405 with Allow as the first response field, and
// lower-case "get" counts as other. A HEAD is answered 200 with headOnly set, and its head still
// carries the Content-Length of the body it leaves out. With a token set and none given, every
// path and method gets the same 401 body, so the token check comes before both routing and the
// method check. Once the cookie admits the request, a POST is again 405.
TEST(Handler, OnlyGetAndHeadAndNothingWithoutTheToken) {
  const Snapshot s;
  const Access guarded{"0123456789abcdef0123"};
  for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "get"}) {
    const Response r = Respond(Get("/api/status", method), s, {});
    EXPECT_EQ(r.status, 405) << method;
    EXPECT_EQ(r.fields.at(0), (std::pair<std::string, std::string>("Allow", "GET, HEAD")));
  }
  const Response head = Respond(Get("/metrics", "HEAD"), s, {});
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.headOnly);
  EXPECT_NE(ResponseHead(head).find("Content-Length: " + std::to_string(head.body.size())),
            std::string::npos);

  // Without the token: 401 and no data, whatever the path or method.
  for (const char* path : {"/", "/api/status", "/metrics", "/events", "/nothing"})
    for (const char* method : {"GET", "POST"}) {
      const Response r = Respond(Get(path, method), s, guarded);
      EXPECT_EQ(r.status, 401) << path << method;
      EXPECT_EQ(r.body, "401 Unauthorized\n");
    }
  Request cookie = Get("/api/status");
  cookie.fields["cookie"] = "rod_token=0123456789abcdef0123";
  EXPECT_EQ(Respond(cookie, s, guarded).status, 200);
  cookie.method = "POST";
  EXPECT_EQ(Respond(cookie, s, guarded).status, 405);
}

// A page request with the right token in its query is answered 303 to / with an empty body. The
// answer sets the token as an HttpOnly, SameSite=Strict cookie for the whole site, so later
// requests need no query. An API request with the same query is answered 200 directly, with no
// redirect.
TEST(Handler, TokenInTheQueryBecomesACookieAndLeavesTheAddressBar) {
  const Snapshot s;
  const Access guarded{"0123456789abcdef0123"};
  Request page = Get("/");
  page.query["token"] = guarded.token;
  const Response r = Respond(page, s, guarded);
  EXPECT_EQ(r.status, 303);
  EXPECT_TRUE(r.body.empty());
  const std::string head = ResponseHead(r);
  EXPECT_NE(head.find("Set-Cookie: rod_token=0123456789abcdef0123; Path=/; HttpOnly; "
                      "SameSite=Strict\r\n"),
            std::string::npos);
  EXPECT_NE(head.find("Location: /\r\n"), std::string::npos);
  Request api = Get("/api/status");
  api.query["token"] = guarded.token;
  EXPECT_EQ(Respond(api, s, guarded).status, 200);  // a tool gets the data at once
}

// Ordinary heads start with the HTTP/1.1 status line, forbid caching and end with Connection:
// close. The /events head has no Content-Length and keeps the connection alive. StatusEvent frames
// the status JSON as one server-sent event ended by a blank line. For each status the parser and
// server can give, ErrorResponse produces a head whose status line carries that code.
TEST(Handler, ResponseHeadsCloseButForEvents) {
  const Snapshot s;
  const std::string plain = ResponseHead(Respond(Get("/metrics"), s, {}));
  EXPECT_EQ(plain.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(plain.find("Connection: close\r\n\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Cache-Control: no-store\r\n"), std::string::npos);
  const std::string events = ResponseHead(Respond(Get("/events"), s, {}));
  EXPECT_EQ(events.find("Content-Length"), std::string::npos);
  EXPECT_NE(events.find("Connection: keep-alive\r\n\r\n"), std::string::npos);
  EXPECT_EQ(StatusEvent(s), "event: status\ndata: " + StatusJson(s) + "\n\n");
  for (int status : {400, 408, 414, 431, 503})
    EXPECT_EQ(ResponseHead(ErrorResponse(status)).rfind("HTTP/1.1 " + std::to_string(status), 0),
              0u);
}

}  // namespace
}  // namespace rod::status_page

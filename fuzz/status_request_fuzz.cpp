// The status server's whole handling of a request on any bytes: the head parser (fed the
// bytes whole and cut at every length the first byte chooses, as reads deliver them), then
// the handler with and without a token, then the response head and the JSON of texts that
// came from the request. A request must never crash, and never get data without the token.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "status_page/handler.h"
#include "status_page/http_request.h"
#include "status_page/render.h"

using namespace rod::status_page;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = data[0] % (bytes.size() + 1);

  Request request;
  static_cast<void>(ParseRequest(bytes.substr(0, cut), request));
  const ParseResult parsed = ParseRequest(bytes, request);
  if (parsed.state == ParseResult::State::kBad) {
    const std::string head = ResponseHead(ErrorResponse(parsed.status));
    if (head.rfind("HTTP/1.1 4", 0) != 0) std::abort();
    return 0;
  }
  if (parsed.state != ParseResult::State::kComplete) return 0;
  if (parsed.headSize > bytes.size()) std::abort();

  Snapshot snapshot;
  snapshot.modeText = request.path;
  for (const auto& [name, value] : request.fields)
    snapshot.messages.push_back({0, name, value});
  static const Access open{};
  static const Access guarded{"fuzz-token-0123456789"};
  for (const Access* access : {&open, &guarded}) {
    const Response r = Respond(request, snapshot, *access);
    const std::string head = ResponseHead(r);
    if (head.find("\r\n\r\n") != head.size() - 4) std::abort();
    if (access == &guarded && !Admitted(request, guarded) && r.status != 401) std::abort();
  }
  static_cast<void>(StatusJson(snapshot));
  return 0;
}

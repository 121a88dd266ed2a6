/*
 * Maps each EventKind to its keyword and builds the environment that is handed to the --on-event
 * command.
 */
#include "alerts/event_kind.h"

namespace rod::alerts {

const char* EventKeyword(EventKind kind) {
  static constexpr std::array<const char*, kEventKindCount> kKeywords = {
      "test-ended",      "test-stopped",  "link-lost",       "link-back",
      "file-unwritable", "file-writable", "memory-overflow", "failure",
  };
  // The array is indexed by the enum's value, so its order must follow the enum's order.
  return kKeywords[static_cast<std::size_t>(kind)];
}

Environment EventEnvironment(EventKind kind, const EventFacts& facts) {
  return {{"ROD_EVENT", EventKeyword(kind)},
          {"ROD_TEXT", facts.text},
          {"ROD_OBJECT", facts.object},
          {"ROD_CYCLE", facts.cycle},
          {"ROD_TIME", facts.time}};
}

}  // namespace rod::alerts

#pragma once
// The kinds of events that run the --on-event command, and the fixed English keyword each
// passes as ROD_EVENT (a contract with the operators' scripts: never renamed).

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rod::alerts {

enum class EventKind : std::size_t {
  kTestEnded,       // test-ended: the instrument finished the program, the files are closed
  kTestStopped,     // test-stopped: the operator pressed "Стоп"
  kLinkLost,        // link-lost: the watchdog declared the link lost
  kLinkBack,        // link-back: a valid frame arrived after a link-lost
  kFileUnwritable,  // file-unwritable: a results file holds lines it could not take
  kFileWritable,    // file-writable: every held line is on disk again
  kMemoryOverflow,  // memory-overflow: the instrument's memory overflow flag came up
  kFailure,         // failure: a failure message was queued for the operator
};

inline constexpr std::size_t kEventKindCount = 8;

const char* EventKeyword(EventKind kind);

// The variables added to the command's environment, name and UTF-8 value.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct EventFacts {
  std::string text;    // ROD_TEXT
  std::string object;  // ROD_OBJECT
  std::string cycle;   // ROD_CYCLE
  std::string time;    // ROD_TIME
};

// ROD_EVENT, ROD_TEXT, ROD_OBJECT, ROD_CYCLE, ROD_TIME, in that order.
Environment EventEnvironment(EventKind kind, const EventFacts& facts);

}  // namespace rod::alerts

#pragma once
// Messages for the operator. A handler only queues its message; the front end shows it after
// the handler has returned, one at a time, so no box ever opens inside a handler and no
// handler can run inside another. A text that is already waiting or on screen is not queued
// again: a file that keeps failing raises one box, not hundreds.
//
// Each message says what kind it is where it is raised, so that a front end (rod-run's
// verdict, alerts, a list of recent messages) never has to judge a message by its Russian text.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace rod::app {

struct MainWindow;

enum class MessageKind {
  kInformation,  // something done or worth knowing: nothing went wrong
  kFailure,      // something went wrong: a file not opened or written, no link, a refused request
  kQuestion,     // the operator must decide before going on
};

struct Message {
  MessageKind kind = MessageKind::kInformation;
  std::string text;
  std::int64_t timeMs = 0;   // Host::ClockMs() when it was queued
  std::uint64_t number = 0;  // 1, 2, ... in the order queued, for readers that poll
};

struct MessageQueue {
  std::deque<Message> waiting;
  std::optional<Message> shown;  // on screen, until the operator closes it
  // The last kRecentMessages queued, oldest first, shown or not.
  std::deque<Message> recent;
  std::uint64_t queuedCount = 0;
  // Called with each message as it is queued (not for a repeat that is dropped).
  std::function<void(const Message&)> onQueued;
};

inline constexpr std::size_t kRecentMessages = 100;

void ShowMessage(MainWindow& mw, MessageKind kind, std::string text);

// For the front end: the next message to put on screen, when none is shown (it is then
// marked shown); nothing when a message is already on screen or none waits.
std::optional<Message> TakeNextMessage(MainWindow& mw);
// The same, its text only.
std::optional<std::string> TakeMessageToShow(MainWindow& mw);

// For the front end: the operator closed the message on screen.
void MessageClosed(MainWindow& mw);

}  // namespace rod::app

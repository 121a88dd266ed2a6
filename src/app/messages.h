#pragma once
// Messages for the operator. A handler only queues its message; the front end shows it after
// the handler has returned, one at a time, so no box ever opens inside a handler and no
// handler can run inside another. A text that is already waiting or on screen is not queued
// again: a file that keeps failing raises one box, not hundreds.

#include <deque>
#include <optional>
#include <string>

namespace rod::app {

struct MainWindow;

struct MessageQueue {
  std::deque<std::string> waiting;
  std::optional<std::string> shown;  // on screen, until the operator closes it
};

void ShowMessage(MainWindow& mw, std::string text);

// For the front end: the next message to put on screen, when none is shown (it is then
// marked shown); nothing when a message is already on screen or none waits.
std::optional<std::string> TakeMessageToShow(MainWindow& mw);

// For the front end: the operator closed the message on screen.
void MessageClosed(MainWindow& mw);

}  // namespace rod::app

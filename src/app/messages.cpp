/*
 * Queues operator messages and drops a text already waiting or on screen. It keeps the last
 * kRecentMessages in a history and hands messages to the front end one at a time, until the front
 * end reports the one shown as closed.
 */
#include "app/messages.h"

#include <algorithm>

#include "app/main_window.h"

namespace rod::app {

void ShowMessage(MainWindow& mw, MessageKind kind, std::string text) {
  MessageQueue& q = mw.messages;
  if (q.shown && q.shown->text == text) return;
  if (std::any_of(q.waiting.begin(), q.waiting.end(),
                  [&](const Message& m) { return m.text == text; }))
    return;
  // A dropped repeat returns before this line and so uses no number. The history entry and the
  // waiting entry carry the same number.
  Message m{kind, std::move(text), mw.host.ClockMs(), ++q.queuedCount};
  q.recent.push_back(m);
  if (q.recent.size() > kRecentMessages) q.recent.pop_front();
  q.waiting.push_back(std::move(m));
  if (q.onQueued) q.onQueued(q.waiting.back());
}

std::optional<Message> TakeNextMessage(MainWindow& mw) {
  MessageQueue& q = mw.messages;
  if (q.shown || q.waiting.empty()) return std::nullopt;
  q.shown = std::move(q.waiting.front());
  q.waiting.pop_front();
  return q.shown;
}

std::optional<std::string> TakeMessageToShow(MainWindow& mw) {
  auto m = TakeNextMessage(mw);
  if (!m) return std::nullopt;
  return std::move(m->text);
}

void MessageClosed(MainWindow& mw) {
  mw.messages.shown.reset();
}

}  // namespace rod::app

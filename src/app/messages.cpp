#include "app/messages.h"

#include <algorithm>

#include "app/main_window.h"
#include "status_page/publish.h"

namespace rod::app {

void ShowMessage(MainWindow& mw, std::string text) {
  MessageQueue& q = mw.messages;
  if (q.shown && *q.shown == text) return;
  if (std::find(q.waiting.begin(), q.waiting.end(), text) != q.waiting.end()) return;
  status_page::NoteMessage(text);
  q.waiting.push_back(std::move(text));
}

std::optional<std::string> TakeMessageToShow(MainWindow& mw) {
  MessageQueue& q = mw.messages;
  if (q.shown || q.waiting.empty()) return std::nullopt;
  q.shown = std::move(q.waiting.front());
  q.waiting.pop_front();
  return q.shown;
}

void MessageClosed(MainWindow& mw) {
  mw.messages.shown.reset();
}

}  // namespace rod::app

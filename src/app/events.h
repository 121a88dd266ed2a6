#pragma once
// The operator's events as data: which handler runs when the operator acts on which control.
// The front end writes the operator's input into the control first, then runs the handler.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rod::app {

struct MainWindow;

enum class EventKind {
  kClick,   // a button, check box, radio button or colour panel was clicked
  kChange,  // an edit's text was typed, a list item chosen, another page selected
};

struct EventBinding {
  std::string control;
  EventKind kind;
  std::function<void(MainWindow&)> handler;
};

const std::vector<EventBinding>& EventTable();

// The handler for that control and event, or nullptr when the control has none.
const std::function<void(MainWindow&)>* FindEventHandler(std::string_view control, EventKind kind);

}  // namespace rod::app

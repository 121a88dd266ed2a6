#include "app/events.h"

#include "app/shell.h"

namespace rod::app {

namespace {

std::vector<EventBinding> BuildTable() {
  std::vector<EventBinding> t;
  t.push_back({"PageControl", EventKind::kChange, &PageControlChange});
  return t;
}

}  // namespace

const std::vector<EventBinding>& EventTable() {
  static const std::vector<EventBinding> kTable = BuildTable();
  return kTable;
}

const std::function<void(MainWindow&)>* FindEventHandler(std::string_view control, EventKind kind) {
  for (const auto& e : EventTable())
    if (e.kind == kind && e.control == control) return &e.handler;
  return nullptr;
}

}  // namespace rod::app

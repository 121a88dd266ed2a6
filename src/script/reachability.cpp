/*
 * Decides whether the operator could act on a form entry by walking from the entry up through its
 * parents. At each level WhyUnreachable checks visibility and enablement. For a tab sheet it also
 * checks whether the owning page control selects it, using PageIndexOf to count the sibling sheets
 * in description order.
 */
#include "script/reachability.h"

namespace rod::script {

const ui::Control& ControlOf(const ui::ControlRef& control) {
  // Each alternative points to a type usable as a Control, so one generic lambda covers them all.
  return std::visit([](const auto* c) -> const ui::Control& { return *c; }, control);
}

int PageIndexOf(const ui::FormDescription& description, const ui::FormEntry& entry) {
  if (!std::holds_alternative<ui::TabSheet*>(entry.control)) return -1;
  int index = 0;
  for (const ui::FormEntry& e : description.Entries()) {
    if (&e == &entry) return index;
    // Only sibling tab sheets listed before this one are counted; the third sheet under a parent
    // gets 2.
    if (e.parent == entry.parent && std::holds_alternative<ui::TabSheet*>(e.control)) ++index;
  }
  return -1;
}

std::string WhyUnreachable(const ui::FormDescription& description, const ui::FormEntry& entry) {
  // The walk ends when Find returns null for the parent, and the first failing level gives the
  // answer.
  for (const ui::FormEntry* e = &entry; e; e = description.Find(e->parent)) {
    const ui::Control& c = ControlOf(e->control);
    const std::string what = e == &entry ? "is" : "lies in \"" + e->name + "\", which is";
    if (!c.visible) return what + " not visible";
    if (!c.enabled) return what + " disabled";
    const int page = PageIndexOf(description, *e);
    if (page < 0) continue;
    const ui::FormEntry* pages = description.Find(e->parent);
    const auto* const* control = pages ? std::get_if<ui::PageControl*>(&pages->control) : nullptr;
    if (control && (*control)->activePage != page)
      return (e == &entry ? "is" : "lies on page \"" + e->name + "\", which is") +
             std::string(" not the selected page");
  }
  return {};
}

}  // namespace rod::script

/*
 * Implements the description table and the builder that fills it. Each Add method writes its
 * kind's initial values into the control the caller passed, then hands off to Record. Record
 * checks the name and the parent, stores the rectangle and appends a row pointing at that control.
 * The same control is returned, so callers can set further fields on it. The rows hold raw
 * pointers into the caller's controls, which therefore must outlive the description.
 */
#include "ui/form_description.h"

#include <stdexcept>

namespace rod::ui {

// A linear search that returns the first match. Record calls it up to twice per control, so
// describing n controls costs O(n²) comparisons.
const FormEntry* FormDescription::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

template <class C>
C& FormBuilder::Record(C& c, std::string name, std::string parent, Rect r) {
  // The Add methods set captions and values before calling Record, so when this throws the control
  // is already changed, but it gets no geometry and no row.
  if (out_.Find(name)) throw std::logic_error("control described twice: " + name);
  // An empty parent stands for the main window and skips the check. Any other parent must already
  // have a row, which is what keeps parents ahead of children in Entries().
  if (!parent.empty() && !out_.Find(parent))
    throw std::logic_error("parent not described before " + name + ": " + parent);
  c.geometry = r;
  // &c has type C*, which picks the matching ControlRef alternative; a kind missing from the
  // variant fails to compile.
  out_.Add(FormEntry{std::move(name), std::move(parent), ControlRef{&c}});
  return c;
}

Label& FormBuilder::AddLabel(Label& c, std::string name, std::string parent, Rect r,
                             std::string caption) {
  c.caption = std::move(caption);
  return Record(c, std::move(name), std::move(parent), r);
}

Edit& FormBuilder::AddEdit(Edit& c, std::string name, std::string parent, Rect r, std::string text,
                           int maxLength, KeyFilter filter) {
  c.text = std::move(text);
  c.maxLength = maxLength;
  c.keyFilter = filter;
  return Record(c, std::move(name), std::move(parent), r);
}

ComboBox& FormBuilder::AddComboBox(ComboBox& c, std::string name, std::string parent, Rect r,
                                   std::vector<std::string> items, int itemIndex) {
  c.items = std::move(items);
  c.itemIndex = itemIndex;
  return Record(c, std::move(name), std::move(parent), r);
}

CheckBox& FormBuilder::AddCheckBox(CheckBox& c, std::string name, std::string parent, Rect r,
                                   std::string caption, bool checked) {
  c.caption = std::move(caption);
  c.checked = checked;
  return Record(c, std::move(name), std::move(parent), r);
}

RadioButton& FormBuilder::AddRadioButton(RadioButton& c, std::string name, std::string parent,
                                         Rect r, std::string caption, bool checked) {
  c.caption = std::move(caption);
  c.checked = checked;
  return Record(c, std::move(name), std::move(parent), r);
}

Button& FormBuilder::AddButton(Button& c, std::string name, std::string parent, Rect r,
                               std::string caption) {
  c.caption = std::move(caption);
  return Record(c, std::move(name), std::move(parent), r);
}

ColourPanel& FormBuilder::AddColourPanel(ColourPanel& c, std::string name, std::string parent,
                                         Rect r, Colour colour) {
  c.colour = colour;
  return Record(c, std::move(name), std::move(parent), r);
}

Memo& FormBuilder::AddMemo(Memo& c, std::string name, std::string parent, Rect r) {
  return Record(c, std::move(name), std::move(parent), r);
}

ProgressBar& FormBuilder::AddProgressBar(ProgressBar& c, std::string name, std::string parent,
                                         Rect r) {
  return Record(c, std::move(name), std::move(parent), r);
}

GroupBox& FormBuilder::AddGroupBox(GroupBox& c, std::string name, std::string parent, Rect r,
                                   std::string caption) {
  c.caption = std::move(caption);
  return Record(c, std::move(name), std::move(parent), r);
}

ScrollBox& FormBuilder::AddScrollBox(ScrollBox& c, std::string name, std::string parent, Rect r,
                                     int contentHeight) {
  c.contentHeight = contentHeight;
  return Record(c, std::move(name), std::move(parent), r);
}

TabSheet& FormBuilder::AddTabSheet(TabSheet& c, std::string name, std::string parent,
                                   std::string caption) {
  c.caption = std::move(caption);
  // A tab sheet takes no rectangle from its caller, and its geometry is set to a value-initialised
  // Rect.
  return Record(c, std::move(name), std::move(parent), Rect{});
}

PageControl& FormBuilder::AddPageControl(PageControl& c, std::string name, Rect r) {
  // A page control is always recorded with an empty parent, so its parent check is skipped.
  return Record(c, std::move(name), std::string{}, r);
}

Chart& FormBuilder::AddChart(Chart& c, std::string name, std::string parent, Rect r) {
  return Record(c, std::move(name), std::move(parent), r);
}

Picture& FormBuilder::AddPicture(Picture& c, std::string name, std::string parent, Rect r,
                                 std::string resource) {
  c.resource = std::move(resource);
  return Record(c, std::move(name), std::move(parent), r);
}

}  // namespace rod::ui

#pragma once
// The form description: one row per control (name, kind, parent, geometry, caption, items,
// initial value). Describing a control both sets its initial values in the Form and records
// the row, so the same table gives the model its start state and the front end its widgets.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/controls.h"

namespace rod::ui {

using ControlRef =
    std::variant<Label*, Edit*, ComboBox*, CheckBox*, RadioButton*, Button*, ColourPanel*, Memo*,
                 ProgressBar*, GroupBox*, ScrollBox*, TabSheet*, PageControl*, Chart*, Picture*>;

struct FormEntry {
  std::string name;    // the control's name, also the widget's object name
  std::string parent;  // empty: a child of the main window
  ControlRef control;
};

class FormDescription {
 public:
  const std::vector<FormEntry>& Entries() const { return entries_; }
  // The entry of that name, or nullptr.
  const FormEntry* Find(std::string_view name) const;
  void Add(FormEntry entry) { entries_.push_back(std::move(entry)); }

 private:
  std::vector<FormEntry> entries_;
};

// Records rows while setting initial values; parents must be described before children.
class FormBuilder {
 public:
  explicit FormBuilder(FormDescription& out) : out_(out) {}

  Label& AddLabel(Label& c, std::string name, std::string parent, Rect r, std::string caption);
  Edit& AddEdit(Edit& c, std::string name, std::string parent, Rect r, std::string text,
                int maxLength = 0, KeyFilter filter = KeyFilter::kNone);
  ComboBox& AddComboBox(ComboBox& c, std::string name, std::string parent, Rect r,
                        std::vector<std::string> items, int itemIndex);
  CheckBox& AddCheckBox(CheckBox& c, std::string name, std::string parent, Rect r,
                        std::string caption, bool checked);
  RadioButton& AddRadioButton(RadioButton& c, std::string name, std::string parent, Rect r,
                              std::string caption, bool checked);
  Button& AddButton(Button& c, std::string name, std::string parent, Rect r, std::string caption);
  ColourPanel& AddColourPanel(ColourPanel& c, std::string name, std::string parent, Rect r,
                              Colour colour);
  Memo& AddMemo(Memo& c, std::string name, std::string parent, Rect r);
  ProgressBar& AddProgressBar(ProgressBar& c, std::string name, std::string parent, Rect r);
  GroupBox& AddGroupBox(GroupBox& c, std::string name, std::string parent, Rect r,
                        std::string caption);
  ScrollBox& AddScrollBox(ScrollBox& c, std::string name, std::string parent, Rect r,
                          int contentHeight);
  TabSheet& AddTabSheet(TabSheet& c, std::string name, std::string parent, std::string caption);
  PageControl& AddPageControl(PageControl& c, std::string name, Rect r);
  Chart& AddChart(Chart& c, std::string name, std::string parent, Rect r);
  Picture& AddPicture(Picture& c, std::string name, std::string parent, Rect r,
                      std::string resource);

 private:
  template <class C>
  C& Record(C& c, std::string name, std::string parent, Rect r);
  FormDescription& out_;
};

}  // namespace rod::ui

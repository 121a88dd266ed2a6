#pragma once
// Whether an operator could act on a control: it must be enabled and shown, and so must every
// group and page it lies in (a control on a page that is not selected cannot be clicked).

#include <string>

#include "ui/form_description.h"

namespace rod::script {

// The fields every kind of control has.
const ui::Control& ControlOf(const ui::ControlRef& control);

// Empty when the operator can reach the control, else why not.
std::string WhyUnreachable(const ui::FormDescription& description, const ui::FormEntry& entry);

// The position of a page among the pages of its page control, -1 when `entry` is no page.
int PageIndexOf(const ui::FormDescription& description, const ui::FormEntry& entry);

}  // namespace rod::script

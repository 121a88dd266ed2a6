/*
 * Routes a typed key to the step editor's check that its filter names; with no filter, or with a
 * value outside the three handled cases, the key is taken.
 */
#include "ui/key_filter.h"

#include "test_program/key_filters.h"

namespace rod::ui {

bool KeyAllowed(KeyFilter filter, char32_t key) {
  switch (filter) {
    case KeyFilter::kNone:
      return true;
    case KeyFilter::kDigits:
      return program::Edit_KeyPress(key);
    case KeyFilter::kDigitsPointMinus:
      return program::Edit_KeyPress_PointMns(key);
  }
  return true;
}

}  // namespace rod::ui

/*
 * Decides whether an edit takes a typed character, by the filter the form description names.
 */
#include "test_program/key_filters.h"

namespace rod::program {

bool Edit_KeyPress(char32_t key) {
  return (key >= U'0' && key <= U'9') || key == kBackspace;
}

bool Edit_KeyPress_PointMns(char32_t key) {
  return Edit_KeyPress(key) || key == U'-' || key == U'.';
}

bool TypedKeyAccepted(ui::KeyFilter filter, char32_t key) {
  switch (filter) {
    case ui::KeyFilter::kNone:
      return true;
    case ui::KeyFilter::kDigits:
      return Edit_KeyPress(key);
    case ui::KeyFilter::kDigitsPointMinus:
      return Edit_KeyPress_PointMns(key);
  }
  // A filter value outside the listed ones takes every character, as kNone does.
  return true;
}

}  // namespace rod::program

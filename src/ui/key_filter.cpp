#include "ui/key_filter.h"

namespace rod::ui {

bool KeyAllowed(KeyFilter filter, char32_t key) {
  const bool digit = key >= U'0' && key <= U'9';
  switch (filter) {
    case KeyFilter::kNone:
      return true;
    case KeyFilter::kDigits:
      return digit;
    case KeyFilter::kDigitsPointMinus:
      return digit || key == U'.' || key == U'-';
  }
  return true;
}

}  // namespace rod::ui

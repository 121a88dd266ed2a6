#include "test_program/key_filters.h"

namespace rod::program {

bool Edit_KeyPress(char32_t key) {
  return (key >= U'0' && key <= U'9') || key == kBackspace;
}

bool Edit_KeyPress_PointMns(char32_t key) {
  return Edit_KeyPress(key) || key == U'-' || key == U'.';
}

}  // namespace rod::program

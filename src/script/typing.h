#pragma once
// Typing into an edit as an operator does after "select all": each character goes through the
// edit's key filter and its length limit; the first character let through replaces the
// selected text.

#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace rod::script {

// The edit's text after each accepted keystroke, in order (its change handler runs once for
// each). Nothing when no character gets through: the text stays as it was.
std::vector<std::string> TypedTexts(std::string_view typed, ui::KeyFilter filter, int maxLength);

// The UTF-8 text's characters (code points), each with its bytes; invalid bytes are kept as
// characters of their own.
struct Utf8Char {
  char32_t code;
  std::string_view bytes;
};
std::vector<Utf8Char> Utf8Chars(std::string_view text);

}  // namespace rod::script

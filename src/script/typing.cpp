/*
 * Splits typed UTF-8 text into code points and replays them into an edit one at a time. Utf8Chars
 * feeds TypedTexts, which drops control characters, applies the key filter and the length limit,
 * and records the edit's text after each character it accepts.
 */
#include "script/typing.h"

#include "test_program/key_filters.h"

namespace rod::script {

std::vector<Utf8Char> Utf8Chars(std::string_view text) {
  std::vector<Utf8Char> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
    }
    // A sequence cut short by the end of the text, or broken by a byte that is not 10xxxxxx, falls
    // back to the lead byte alone, so a lead byte followed by an ASCII letter gives two
    // characters.
    bool whole = i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!whole) {
      length = 1;
      code = lead;
    }
    out.push_back({code, text.substr(i, length)});
    i += length;
  }
  return out;
}

std::vector<std::string> TypedTexts(std::string_view typed, ui::KeyFilter filter, int maxLength) {
  std::vector<std::string> texts;
  std::string text;
  std::size_t length = 0;
  bool selected = true;  // the old text, replaced by the first character let through
  for (const Utf8Char& c : Utf8Chars(typed)) {
    if (c.code < 0x20 || c.code == 0x7F) continue;  // not a typed character
    if (!program::TypedKeyAccepted(filter, c.code)) continue;
    // The limit counts characters, not bytes, and is skipped for the first accepted character
    // because that one replaces the selection; a maxLength of 0 or less means no limit.
    if (!selected && maxLength > 0 && length >= static_cast<std::size_t>(maxLength)) continue;
    if (selected) {
      text.clear();
      length = 0;
      selected = false;
    }
    text += c.bytes;
    ++length;
    texts.push_back(text);
  }
  return texts;
}

}  // namespace rod::script

#include "test_program/fit_file_name.h"

namespace rod::program {

namespace {

// The byte length of the first `count` UTF-8 characters of `s` (all of it when shorter).
std::size_t PrefixBytes(std::string_view s, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return i;
    ++chars;
  }
  return s.size();
}

// Removes the last `count` UTF-8 characters.
void DropLastCharacters(std::string& s, std::size_t count) {
  for (; count > 0 && !s.empty(); --count) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
      s.pop_back();
    if (!s.empty()) s.pop_back();
  }
}

constexpr int kGiveUpWidth = 1000;

}  // namespace

std::string FitFileName(const TextWidth& textWidth, std::string_view name, int width,
                        bool showNotChosen) {
  if (name.empty()) return showNotChosen ? std::string(kFileNotChosen) : std::string();
  if (textWidth(name) <= width) return std::string(name);

  std::string text(name);
  const std::size_t sep = name.find_last_of("\\/");
  if (sep != std::string_view::npos && sep > 0 && name[sep - 1] != ':') {
    text = std::string(name.substr(0, PrefixBytes(name, 3))) + " ..." + name[sep] +
           std::string(name.substr(sep + 1));
  }
  if (textWidth(text) <= width) return text;

  // Cut from the right, one character at a time, with "..." at the end.
  for (;;) {
    text += "...";
    const int w = textWidth(text);
    if (w <= width || w >= kGiveUpWidth) return text;
    DropLastCharacters(text, 4);
    if (text.empty()) return "...";  // not even "..." fits
  }
}

}  // namespace rod::program

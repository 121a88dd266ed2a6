#include "platform/cp1251.h"

#include <array>
#include <cstdint>

namespace rod::platform {

namespace {

// The code points of bytes 0x80..0xBF; 0 where the code page has no character (0x98).
// Bytes 0xC0..0xFF are U+0410..U+044F in order. One table on every system: it is several
// times faster than the C library's or the system's conversion and cannot differ between them.
constexpr std::array<char16_t, 64> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

constexpr char32_t kInvalid = 0xFFFFFFFF;

char CodeFor(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (std::size_t i = 0; i < kUpper.size(); ++i)
    if (kUpper[i] != 0 && kUpper[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 character at `at` and moves past it. A malformed sequence gives kInvalid:
// a stray continuation byte or a bad lead byte alone, a truncated sequence as far as it goes,
// an overlong form or a surrogate whole.
char32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1, cp = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2, cp = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3, cp = lead & 0x07u, least = 0x10000;
  } else {
    return kInvalid;
  }
  for (int k = 0; k < length; ++k) {
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (static_cast<unsigned char>(s[at++]) & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);  // RAW rows: the common case
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, at);
    out.push_back(cp == kInvalid ? '?' : CodeFor(cp));
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  if (IsAscii(cp1251)) return std::string(cp1251);
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (const char c : cp1251) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else if (b >= 0xC0) {
      AppendUtf8(out, 0x0410 + (b - 0xC0));
    } else if (kUpper[b - 0x80] != 0) {
      AppendUtf8(out, kUpper[b - 0x80]);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

}  // namespace rod::platform

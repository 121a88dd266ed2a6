#pragma once
// Windows-1251 <-> UTF-8, the encoding of every file the instrument's labs keep.

#include <string>
#include <string_view>

namespace rod::platform {

// Characters that Windows-1251 cannot hold become "?".
std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace rod::platform

// ParseTimeField on any text, in each of the five time formats: the first byte chooses the
// format, the rest is the field's text.

#include <cstdint>
#include <string_view>

#include "run_engine/field_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto format = static_cast<rod::engine::TimeFormat>(data[0] % 5);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  static_cast<void>(rod::engine::ParseTimeField(text, format));
  return 0;
}

#pragma once
// Numbers carried from the results files to the exported ones as text, so a value reads
// back exactly as the RawFile wrote it: a unit change is a shift of the decimal point.

#include <string>
#include <string_view>

namespace rod::data_export {

// `text` (a plain decimal as the results files write it) divided by 10^places, exactly:
// "454.659", 3 -> "0.454659"; "-12", 3 -> "-0.012". Text that is not a plain decimal is
// converted through a double.
void AppendShifted(std::string& out, std::string_view text, int places);

// Seconds with up to 6 decimals and no trailing zeros ("12.5", "0", "3600.000001").
void AppendSeconds(std::string& out, double seconds);

}  // namespace rod::data_export

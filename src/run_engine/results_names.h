#pragma once
// The results files' names. The operator picks one path P ("….txt"); B is P without its last
// 4 characters. The RawFile of cycle N is B + "-" + N in 8 digits + ".txt", which the RAW
// viewer relies on to step from cycle to cycle.

#include <cstdint>
#include <string>
#include <string_view>

namespace rod::engine {

std::string CycleFileNameFor(std::string_view chosenPath);     // B + "-CLK.txt"
std::string FirstRawFileNameFor(std::string_view chosenPath);  // B + "-00000001.txt"

// The RawFile name for another cycle: the current name without its last 12 characters
// ("00000001.txt"), then the cycle in 8 digits with leading zeros and ".txt".
std::string RawFileNameForCycle(std::string_view currentRawName, std::uint32_t cycle);

}  // namespace rod::engine

#pragma once
// The instrument's operating-mode byte (ModeCode) and the 7-character mnemonic the results
// files show in the column "Step".

#include <cstdint>
#include <string_view>

namespace rod::engine {

inline constexpr std::uint8_t kModeIdle = 1;

// Right-aligned in 7; " ??????" for a code the instrument does not define.
std::string_view ModeMnemonic(std::uint8_t code);

// Mnemonics the step and cycle results single out.
inline constexpr std::string_view kChargeCc = "   CHCC";
inline constexpr std::string_view kChargeCp = "   CHCP";
inline constexpr std::string_view kChargeCcMinus = "  -CHCC";
inline constexpr std::string_view kChargeCpMinus = "  -CHCP";
inline constexpr std::string_view kDischargeCc = "  DCHCC";
inline constexpr std::string_view kDischargeCp = "  DCHCP";
inline constexpr std::string_view kDischargeCr = "  DCHCR";
inline constexpr std::string_view kDischargeCcMinus = " -DCHCC";
inline constexpr std::string_view kDischargeCpMinus = " -DCHCP";
inline constexpr std::string_view kDischargeCrMinus = " -DCHCR";
inline constexpr std::string_view kTestEnd = "    END";
// Not a ModeCode: the mnemonic of a cycle's summary row.
inline constexpr std::string_view kCycleSummary = "   GNRL";

}  // namespace rod::engine

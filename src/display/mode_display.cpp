/*
 * Maps the instrument's mode codes and current-range indices to panel text and colours. Exact
 * codes are tried first, then code ranges; a code in neither gives nothing.
 */
#include "display/mode_display.h"

#include <array>

namespace rod::display {

std::optional<ModeDisplay> ModeDisplayFor(std::uint8_t code) {
  const auto plain = [](const char* text) { return ModeDisplay{text, ui::kBlack}; };
  const auto alarm = [](const char* text) { return ModeDisplay{text, ui::kRed}; };
  // Alarm codes show in red, the completed test in green, and the other listed modes in black.
  switch (code) {
    case 0x00:
      return plain("ИНИЦИАЛИЗ.");
    case 0x01:
      return plain("ПРОСТОЙ");
    case 0x02:
      return ModeDisplay{"ТЕСТ ЗАВЕРШ.", ui::kGreen};
    case 0x3C:
    case 0x3E:
      return plain("ИЗМЕР. ESR");
    case 0x40:
    case 0x41:
      return plain("РЕЛАКСАЦИЯ");
    case 0x5E:
      return plain("САМОРАЗРЯД");
    case 0x5F:
      return plain("-САМОРАЗРЯД");
    case 0x60:
      return plain("САМОПИСЕЦ");
    case 0x61:
      return plain("-САМОПИСЕЦ");
    case 0xC8:
      return alarm("АВ. ОБЪЕКТА");
    case 0xC9:
      return alarm("ПЕРЕНАПР.U+");
    case 0xCA:
      return alarm("ПЕРЕНАПР.U-");
    case 0xCB:
      return alarm("ПЕРЕГРУЗКА");
    case 0xCC:
      return alarm("ПЕРЕГРЕВ");
    case 0xFA:
      return alarm("НЕТ СВЯЗИ");
    case 0xFF:
      return alarm("ОБЩ. АВАРИЯ");
    default:
      break;
  }
  if (code >= 0x42 && code <= 0x4F) {
    // Charge and discharge modes come in pairs: the odd code is the same mode with a minus.
    static constexpr std::array<const char*, 7> kNames = {"CHCC",  "CHCP",  "CHCV", "DCHCC",
                                                          "DCHCP", "DCHCR", "DCHCV"};
    // Each name covers two consecutive codes. For 0x47, (0x47 − 0x42) / 2 = 2 picks CHCV, and the
    // remainder 1 adds the minus, giving -CHCV.
    const std::string name = kNames[static_cast<std::size_t>((code - 0x42) / 2)];
    // The temporary string lasts until the end of this statement, and its text is copied into the
    // ModeDisplay's string before then.
    return plain(((code - 0x42) % 2 ? "-" + name : name).c_str());
  }
  if (code >= 0x50 && code <= 0x53) return plain("РАЗВЕРТКА I");
  if (code >= 0x54 && code <= 0x57) return plain("РАЗВЕРТКА P");
  if (code >= 0x58 && code <= 0x59) return plain("РАЗВЕРТКА R");
  if (code >= 0x5A && code <= 0x5D) return plain("РАЗВЕРТКА U");
  // Every code from 0x82 to 0xBA shows the same calibration text, in fuchsia.
  if (code >= 0x82 && code <= 0xBA) return ModeDisplay{"КАЛИБРОВКА", ui::kFuchsia};
  return std::nullopt;
}

const CurrentDisplay& CurrentDisplayFor(std::uint8_t rangeIndex) {
  static constexpr std::array<CurrentDisplay, 8> kRanges = {{
      {"Ток @2.5А:", 1, " А", 3},
      {"Ток @500мА:", 1000, " мА", 1},
      {"Ток @100мА:", 1000, " мА", 1},
      {"Ток @20мА:", 1000, " мА", 2},
      {"Ток @5мА:", 1000, " мА", 3},
      {"Ток @1000мкА:", 1000000, " мкА", 0},
      {"Ток @200мкА:", 1000000, " мкА", 1},
      {"Ток @50мкА:", 1000000, " мкА", 2},
  }};
  // An index beyond the table falls back to the first range. Index 3, for example, shows 0.01234 A
  // as 12.34 мА: times 1000, with two decimals.
  return kRanges[rangeIndex < kRanges.size() ? rangeIndex : 0];
}

}  // namespace rod::display

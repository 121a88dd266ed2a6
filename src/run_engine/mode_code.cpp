#include "run_engine/mode_code.h"

namespace rod::engine {

std::string_view ModeMnemonic(std::uint8_t code) {
  switch (code) {
    case 0:
      return "   INIT";
    case 1:
      return "   IDLE";
    case 2:
      return "    END";
    // Two codes share each of the ESR and RLX mnemonics, so a results row cannot tell which of the
    // pair it came from.
    case 60:
    case 62:
      return "    ESR";
    case 64:
    case 65:
      return "    RLX";
    case 66:
      return "   CHCC";
    case 67:
      return "  -CHCC";
    case 68:
      return "   CHCP";
    case 69:
      return "  -CHCP";
    case 70:
      return "   CHCV";
    case 71:
      return "  -CHCV";
    case 72:
      return "  DCHCC";
    case 73:
      return " -DCHCC";
    case 74:
      return "  DCHCP";
    case 75:
      return " -DCHCP";
    case 76:
      return "  DCHCR";
    case 77:
      return " -DCHCR";
    case 78:
      return "  DCHCV";
    case 79:
      return " -DCHCV";
    case 94:
      return "    SLF";
    case 95:
      return "   -SLF";
    case 96:
      return " LOGG U";
    case 97:
      return " -LOG U";
    case 200:
      return " OBJALM";
    case 201:
      return "   OvU+";
    case 202:
      return "   OvU-";
    case 203:
      return "    OvI";
    case 204:
      return "    OvT";
    case 250:
      return " SPIALM";
    case 255:
      return "    ALM";
    default:
      break;
  }
  // Codes no case names fall through to these ranges; 80..93 split into four scan groups, so 85
  // reads "  SCN P" and 89 "  SCN R".
  if (code >= 80 && code <= 83) return "  SCN I";
  if (code >= 84 && code <= 87) return "  SCN P";
  if (code >= 88 && code <= 89) return "  SCN R";
  if (code >= 90 && code <= 93) return "  SCN U";
  if (code >= 130 && code <= 186) return " CLBRTN";
  return " ??????";
}

}  // namespace rod::engine

/*
 * Turns a comma list of fault names into a Faults value, reading one item at a time and stopping
 * with an error at the first item it cannot use. Items that set the same field overwrite one
 * another in order, so "sums=10,sums=20" ends at one in 20, while "sums=5,sums" keeps 5.
 */
#include "sim/faults.h"

#include "base/number_text.h"

namespace rod::sim {

std::optional<Faults> ParseFaults(std::string_view list, std::string& error) {
  Faults faults;
  // An empty item anywhere else, as in "split," or "split,,garbage", is not skipped: it fails as
  // an unknown fault with empty text.
  if (list.empty()) return faults;
  std::size_t start = 0;
  while (true) {
    // With no comma left, the item runs to the end of the list and the loop stops after handling
    // it.
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item == "split") {
      faults.split = true;
    } else if (item == "garbage") {
      faults.garbage = true;
    } else if (item == "sums") {
      faults.sums = true;
    } else if (item.starts_with("sums=")) {
      const std::string_view nText = item.substr(5);
      const std::optional<std::int64_t> n = ParseInteger(nText);
      // The range is 2 to one billion, and any text with a space in it is refused, whatever
      // ParseInteger makes of it.
      if (!n || *n < 2 || *n > 1000000000 || nText.find(' ') != std::string_view::npos) {
        error = "bad sums rate '" + std::string(nText) + "': give a whole number of frames from 2";
        return std::nullopt;
      }
      faults.sums = true;
      faults.corruptOneIn = *n;
    } else if (item.starts_with("drop=")) {
      const std::string_view secondsText = item.substr(5);
      const std::optional<std::int64_t> seconds = ParseInteger(secondsText);
      if (!seconds || *seconds <= 0 || *seconds > 1000000000 ||
          secondsText.find(' ') != std::string_view::npos) {
        error = "bad drop interval '" + std::string(secondsText) +
                "': give a whole number of seconds above 0";
        return std::nullopt;
      }
      // At most one billion seconds, so the product of at most 10^12 ms fits well within int64.
      faults.dropEveryMs = *seconds * 1000;
    } else {
      error = "unknown fault '" + std::string(item) +
              "': use split, garbage, sums, sums=N, drop=SECONDS";
      return std::nullopt;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return faults;
}

}  // namespace rod::sim

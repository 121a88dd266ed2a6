/*
 * Derives the results file names by cutting a fixed number of characters from the end of a path
 * and adding a suffix.
 */
#include "run_engine/results_names.h"

#include "base/number_text.h"

namespace rod::engine {

namespace {

std::string WithoutLast(std::string_view text, std::size_t count) {
  // A text no longer than count becomes empty, so the name is the suffix alone.
  return std::string(text.substr(0, text.size() > count ? text.size() - count : 0));
}

std::string EightDigits(std::uint32_t cycle) {
  std::string digits = IntText(cycle);
  // Pads to eight digits (7 gives "00000007"); a number longer than eight digits is kept whole.
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits;
}

}  // namespace

std::string CycleFileNameFor(std::string_view chosenPath) {
  return WithoutLast(chosenPath, 4) + "-CLK.txt";
}

std::string FirstRawFileNameFor(std::string_view chosenPath) {
  return WithoutLast(chosenPath, 4) + "-00000001.txt";
}

std::string RawFileNameForCycle(std::string_view currentRawName, std::uint32_t cycle) {
  // The 12 characters cut are "NNNNNNNN.txt", which keeps the base and its hyphen.
  return WithoutLast(currentRawName, 12) + EightDigits(cycle) + ".txt";
}

}  // namespace rod::engine

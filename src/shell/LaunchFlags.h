// LaunchFlags: strict readers for the numbers of the command line. A value
// that is not plain decimal digits, or does not fit its range, is an error
// that names the flag, the range and what was given, never a wrap or an abort.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace siege {

class LaunchFlags {
public:
  // A whole number from `low` to `high`; throws std::invalid_argument with the message to show.
  static uint64_t Number(const std::string& flag, const std::string& text, uint64_t low, uint64_t high);
  // "A" (one level) or "A-B" with A <= B, each a level id that fits an int.
  static std::pair<int, int> Levels(const std::string& text);
};

}  // namespace siege

/*
 * Parses command line numbers strictly, with Levels cutting its text at the first dash and leaving
 * both halves to Number.
 */
#include "src/shell/LaunchFlags.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <stdexcept>

namespace siege {

uint64_t LaunchFlags::Number(const std::string& flag, const std::string& text, uint64_t low, uint64_t high) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign and no exponent, so "-1" and "1e30" fail here instead of wrapping.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Checking stop against end rejects trailing text: "12x" parses as 12 but stops before the x.
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    throw std::invalid_argument(
        fmt::format("{0} expects a whole number from {1} to {2}, got '{3}'", flag, low, high, text));
  }
  return value;
}

std::pair<int, int> LaunchFlags::Levels(const std::string& text) {
  constexpr uint64_t Highest = std::numeric_limits<int>::max();
  const size_t dash = text.find('-');
  // Without a dash, substr takes the whole text, so "7" gives {7, 7}. "3-" and "-5" each leave an
  // empty half, which Number rejects.
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  const int from = static_cast<int>(Number("--levels", first, 1, Highest));
  const int to = static_cast<int>(Number("--levels", last, 1, Highest));
  if (from > to) throw std::invalid_argument(fmt::format("--levels expects A-B with A <= B, got '{0}'", text));
  return {from, to};
}

}  // namespace siege

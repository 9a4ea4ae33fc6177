// FloatText: float to text and back with std::from_chars / std::to_chars
// rules (no leading blanks or "+", the shortest text that reads back to the
// same float). The browser toolchain's C++ library lacks the float overloads
// of both, so there the same rules are built on strtof and snprintf.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class FloatText {
public:
  // The whole text must be one number; false (value untouched) otherwise or when out of range.
  static bool Parse(std::string_view text, float& value);
  // The shortest round-trip text, fixed or scientific, whichever is shorter (fixed on a tie).
  static std::string Format(float value);

  // The browser's way to the same results, built everywhere so that the desktop tests can hold
  // it against the standard library's.
  static bool ParseByStrtof(std::string_view text, float& value);
  static std::string FormatBySnprintf(float value);
};

}  // namespace engine

/*
 * Turns a hex colour string into four floats from 0 to 1, throwing on a wrong length or digit.
 */
#include "engine/ui/UiTypes.h"

#include <stdexcept>

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

UiColor ParseUiColor(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
    throw std::invalid_argument("a colour is #RRGGBB or #RRGGBBAA, not '" + std::string(text) + "'");
  }
  // Alpha starts at 1, so the short form is opaque: "#FF8000" gives 1, about 0.502, 0 and 1.
  float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 1, part = 0; i < text.size(); i += 2, ++part) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("bad hex digit in colour '" + std::string(text) + "'");
    // The length check above limits this to four complete pairs.
    parts[part] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return UiColor(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace engine

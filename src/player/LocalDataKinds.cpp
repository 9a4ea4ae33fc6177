/*
 * Turns a number into text with the count of decimals read from the format.
 */
#include "src/player/LocalDataKinds.h"

#include <cctype>

namespace siege {

std::string FormatFixed(double value, const std::string& format) {
  // "f2" gives 3.14159 as 3.14; a bare "f" falls through to the plain text.
  if (format.size() >= 2 && (format[0] == 'f' || format[0] == 'F')) {
    int decimals = 0;
    for (size_t i = 1; i < format.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(format[i]))) return fmt::format("{}", value);
      decimals = decimals * 10 + (format[i] - '0');
    }
    return fmt::format("{:.{}f}", value, decimals);
  }
  return fmt::format("{}", value);
}

}  // namespace siege

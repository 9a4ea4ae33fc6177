#include "engine/core/FloatText.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

#ifdef __EMSCRIPTEN__

bool FloatText::Parse(std::string_view text, float& value) { return ParseByStrtof(text, value); }
std::string FloatText::Format(float value) { return FormatBySnprintf(value); }

#else

bool FloatText::Parse(std::string_view text, float& value) {
  float parsed = 0.0f;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

std::string FloatText::Format(float value) {
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return std::string();
  return std::string(buffer.data(), end);
}

#endif

namespace {

constexpr int MaxFloatDigits = 9;  // always enough for a float to read back exactly

// from_chars takes an optional "-", then digits with an optional point and
// exponent, or "inf"/"infinity"/"nan" in any case; never blanks, "+" or hex.
bool LooksLikeFromChars(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  const char first = text.front();
  if (first == '+' || first == ' ' || (text.size() > 1 && first == '0' && (text[1] == 'x' || text[1] == 'X'))) {
    return false;
  }
  return std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == 'i' || first == 'I' ||
         first == 'n' || first == 'N';
}

// The fixed form of the shortest digits and their exponent. A whole number is
// written with all of its exact digits, as to_chars does, not padded with zeros.
std::string FixedFrom(float value, const std::string& digits, int exponent, bool negative) {
  std::string out = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= count) {
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    return whole;
  } else {
    out += digits.substr(0, static_cast<size_t>(exponent) + 1);
    out += '.';
    out += digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return out;
}

std::string ScientificFrom(const std::string& digits, int exponent, bool negative) {
  std::string out = negative ? "-" : "";
  out += digits[0];
  if (digits.size() > 1) out += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + tail;
}

}  // namespace

bool FloatText::ParseByStrtof(std::string_view text, float& value) {
  if (!LooksLikeFromChars(text)) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // strtof flags subnormal results too; only what does not fit at all (zero or infinity) is refused.
  if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) return false;
  value = parsed;
  return true;
}

std::string FloatText::FormatBySnprintf(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back to the same float.
  char buffer[32];
  for (int precision = 1; precision <= MaxFloatDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  const bool negative = buffer[0] == '-';
  const char* mantissa = buffer + (negative ? 1 : 0);
  const char* exponentMark = std::strchr(mantissa, 'e');
  std::string digits;
  for (const char* c = mantissa; c < exponentMark; ++c) {
    if (*c != '.') digits += *c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(exponentMark + 1);
  std::string fixed = FixedFrom(value, digits, exponent, negative);
  std::string scientific = ScientificFrom(digits, exponent, negative);
  return scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace engine

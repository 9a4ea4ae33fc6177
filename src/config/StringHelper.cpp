/*
 * Shortens digit texts by counting characters instead of calculating, and converts numbers to text
 * and back. The list functions hand their cell to one splitting template together with the
 * matching TryParse function, so a list piece and a single value obey the same number rules. Both
 * parsers trim blanks and strip a plus sign first, and write their result only on success.
 */
#include "src/config/StringHelper.h"

#include "engine/core/FloatText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace siege {
namespace {

// "K", "M", "B", "T", then "aa" to "az".
constexpr size_t UnitCount = 30;

// Entry 4 is "aa" and entry 29 is "az", so a larger UnitCount would run past the letter z.
const std::array<std::string, UnitCount>& Units() {
  static const std::array<std::string, UnitCount> units = [] {
    std::array<std::string, UnitCount> list{"K", "M", "B", "T"};
    for (size_t i = 4; i < UnitCount; ++i) list[i] = std::string("a") + static_cast<char>('a' + (i - 4));
    return list;
  }();
  return units;
}

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string_view();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// from_chars takes no leading "+"; a sign followed by another sign is refused.
std::string_view StripPlus(std::string_view text) {
  // A lone "+" is kept and then fails to parse. Dropping the plus of "+-5" would let it pass as
  // -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') return text.substr(1);
  return text;
}

template <typename T, typename Parse>
std::vector<T> SplitNumbers(const std::string& str, char separator, Parse parse, const char* kind) {
  std::vector<T> values;
  if (str.empty()) return values;
  size_t start = 0;
  // Runs once more after the last separator: with '|', "1||3" gives 1, 0, 3 and "1|" gives 1, 0.
  while (true) {
    size_t end = str.find(separator, start);
    std::string_view piece(str.data() + start, (end == std::string::npos ? str.size() : end) - start);
    T value{};
    // An empty piece keeps the zero of T{}, while a piece of blanks reaches the parser and is
    // refused.
    if (!piece.empty() && !parse(piece, value)) {
      throw std::invalid_argument(std::string("not ") + kind + ": '" + std::string(piece) + "' in '" + str + "'");
    }
    values.push_back(value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

}  // namespace

std::string StringHelper::SetNumToKMB(const std::string& numStr) {
  // A minus sign is not a digit: shorten the magnitude and put the sign back.
  if (!numStr.empty() && numStr[0] == '-') return "-" + SetNumToKMB(numStr.substr(1));
  size_t length = numStr.size();
  if (length <= 3) return numStr;
  // Lengths 4 to 6 give unit 0 (K), 7 to 9 give unit 1 (M). Past the last unit the part before the
  // point just grows longer.
  size_t unit = std::min((length - 4) / 3, UnitCount - 1);
  size_t dropped = 3 * unit + 3;
  std::string result = numStr.substr(0, length - dropped) + "." + numStr.substr(length - dropped, 2) + Units()[unit];
  // "1000" is "1.00K" at this point. Only a full ".00" goes, so "1500" stays "1.50K".
  if (size_t zeros = result.find(".00"); zeros != std::string::npos) result.erase(zeros, 3);
  return result;
}

std::string StringHelper::CColor(const std::string& source, const std::string& color) {
  return "[color=" + color + "]" + source + "[/color]";
}

const std::string& StringHelper::IntToString(int value) {
  static std::unordered_map<int, std::string> cache;
  auto it = cache.find(value);
  // Adding entries to an unordered_map does not move existing ones, so references returned earlier
  // stay valid.
  if (it == cache.end()) it = cache.emplace(value, std::to_string(value)).first;
  return it->second;
}

std::vector<int> StringHelper::ToIntList(const std::string& str, char separator) {
  return SplitNumbers<int>(str, separator, TryParseInt, "an integer");
}

std::vector<float> StringHelper::ToFloatList(const std::string& str, char separator) {
  return SplitNumbers<float>(str, separator, TryParseFloat, "a number");
}

std::vector<int> StringHelper::ToIntArr(const std::string& str, char separator) { return ToIntList(str, separator); }

bool StringHelper::TryParseInt(std::string_view text, int& value) {
  text = StripPlus(Trim(text));
  if (text.empty()) return false;
  int parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars stops at the first character it cannot use: "12a" parses as 12, and only the end
  // check refuses it.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool StringHelper::TryParseFloat(std::string_view text, float& value) {
  text = StripPlus(Trim(text));
  if (text.empty()) return false;
  float parsed = 0.0f;
  if (!engine::FloatText::Parse(text, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string StringHelper::FloatToString(float value) { return engine::FloatText::Format(value); }

}  // namespace siege

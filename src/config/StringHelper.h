// StringHelper: the text utilities windows and services share: the short form
// of large numbers on buttons and counters, rich-text colour tags, cached
// integer texts and the splitting of table-style cells into number lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace siege {

class StringHelper {
public:
  static constexpr std::string_view PINK = "#FC8282";
  static constexpr std::string_view OffWhite = "#B7ADB5";

  // Short form of a whole number's decimal text: 1000 -> "1K", 12345 ->
  // "12.34K", 1234567 -> "1.23M"; texts of three characters or fewer stay.
  static std::string SetNumToKMB(const std::string& numStr);
  // Wraps `source` in the UI's rich-text colour tag.
  static std::string CColor(const std::string& source, const std::string& color);
  // The decimal text of `value`, cached for the whole run.
  static const std::string& IntToString(int value);

  // Split at `separator`; an empty text gives an empty list, an empty piece 0.
  // A piece that is not a number throws std::invalid_argument.
  static std::vector<int> ToIntList(const std::string& str, char separator);
  static std::vector<float> ToFloatList(const std::string& str, char separator);
  static std::vector<int> ToIntArr(const std::string& str, char separator);

  // Whole-text decimal parses (surrounding blanks allowed, a leading "+" or
  // "-" allowed); false for anything else, out-of-range and non-finite values.
  static bool TryParseInt(std::string_view text, int& value);
  static bool TryParseFloat(std::string_view text, float& value);
  // The shortest decimal text that reads back as the same float.
  static std::string FloatToString(float value);
};

}  // namespace siege

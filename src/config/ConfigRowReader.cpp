/*
 * Gives typed access to one row's cells. The getters fetch their cell through Text, which makes
 * short rows and null cells look empty, and then parse it; failures become a DataError that names
 * the column and quotes the text. Finish is called last, once the row class has read its fields.
 */
#include "src/config/ConfigRowReader.h"

#include "engine/core/DataError.h"
#include "src/config/StringHelper.h"

namespace siege {
namespace {

constexpr char ListSeparator = '|';

}  // namespace

// Both arguments are kept as references, so they must outlive the reader.
ConfigRowReader::ConfigRowReader(const ConfigCells& rowCells, const std::vector<std::string>& columnNames)
    : cells(rowCells), columns(columnNames) {}

const std::string& ConfigRowReader::Text(size_t column) const {
  // Static, because the function returns a reference that must stay valid after it ends.
  static const std::string empty;
  // A missing or null cell reads as empty text.
  if (column >= cells.size() || !cells[column].has_value()) return empty;
  return *cells[column];
}

std::string ConfigRowReader::ColumnName(size_t column) const {
  // An index past the known names still gives a usable message, such as "column 12".
  return column < columns.size() ? columns[column] : "column " + std::to_string(column);
}

int ConfigRowReader::Int(size_t column) const {
  const std::string& text = Text(column);
  int value = 0;
  // Checked before parsing, so an empty cell means 0 rather than an error.
  if (text.empty()) return 0;
  if (!StringHelper::TryParseInt(text, value)) {
    throw engine::DataError(std::string(), 0, ColumnName(column),
                            "an integer from -2147483648 to 2147483647, got '" + text + "'");
  }
  return value;
}

float ConfigRowReader::Float(size_t column) const {
  const std::string& text = Text(column);
  float value = 0.0f;
  if (text.empty()) return 0.0f;
  if (!StringHelper::TryParseFloat(text, value)) {
    throw engine::DataError(std::string(), 0, ColumnName(column),
                            "a number from -3.4e38 to 3.4e38, got '" + text + "'");
  }
  return value;
}

std::string ConfigRowReader::String(size_t column) const { return Unescape(Text(column)); }

ConfigList<int> ConfigRowReader::IntList(size_t column) const {
  try {
    return ConfigList<int>(StringHelper::ToIntList(Text(column), ListSeparator));
  } catch (const std::invalid_argument&) {
    // Only invalid_argument is translated; other exceptions pass through unchanged.
    throw engine::DataError(std::string(), 0, ColumnName(column),
                            "integers separated by '|', got '" + Text(column) + "'");
  }
}

ConfigList<float> ConfigRowReader::FloatList(size_t column) const {
  try {
    return ConfigList<float>(StringHelper::ToFloatList(Text(column), ListSeparator));
  } catch (const std::invalid_argument&) {
    throw engine::DataError(std::string(), 0, ColumnName(column),
                            "numbers separated by '|', got '" + Text(column) + "'");
  }
}

void ConfigRowReader::Finish(IConfig& row) const {
  row.ConfigName = String(0);
  // One non-null cell is enough, even if its text is empty. The flag is only ever cleared here, so
  // a row of null cells keeps the value it had.
  for (const auto& cell : cells) {
    if (cell.has_value()) {
      row.IsEmpty = false;
      break;
    }
  }
}

std::string ConfigRowReader::Unescape(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the n as well, so the two characters become one. A backslash before another character,
    // or at the very end, is copied as it is.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace siege

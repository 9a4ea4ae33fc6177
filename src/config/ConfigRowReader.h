// ConfigRowReader: reads the cells of one spreadsheet row by the table's
// parsing rules (empty number cells are 0, lists split at "|", backslash-n in
// strings becomes a line break). Row classes use it in DeSerialize; a bad
// number throws engine::DataError naming the column.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/IConfig.h"

#include <string>
#include <vector>

namespace siege {

class ConfigRowReader {
public:
  // `columns` names the row class's columns, for error messages.
  ConfigRowReader(const ConfigCells& cells, const std::vector<std::string>& columns);

  int Int(size_t column) const;
  float Float(size_t column) const;
  std::string String(size_t column) const;
  ConfigList<int> IntList(size_t column) const;
  ConfigList<float> FloatList(size_t column) const;
  template <typename E>
  E Enum(size_t column) const {
    return static_cast<E>(Int(column));
  }

  // Sets ConfigName from cell 0 and clears IsEmpty when any cell is non-null.
  void Finish(IConfig& row) const;

  // Backslash followed by n becomes a line break.
  static std::string Unescape(const std::string& text);

private:
  const std::string& Text(size_t column) const;
  std::string ColumnName(size_t column) const;

  const ConfigCells& cells;
  const std::vector<std::string>& columns;
};

}  // namespace siege

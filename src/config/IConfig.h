// IConfig: the base of every table row. A row fills itself from the cells of
// one spreadsheet row, copies itself and prints itself back as a tab-separated
// line; ConfigService hands out the shared, read-only rows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace siege {

// The cells of one spreadsheet row: a cell is either missing (null) or a text,
// possibly empty.
using ConfigCells = std::vector<std::optional<std::string>>;

class IConfig {
public:
  virtual ~IConfig() = default;

  // Fills the row from its cells. A cell that is not a number in a number
  // column throws engine::DataError naming the column (no file or line: the
  // table loader adds those).
  virtual void DeSerialize(const ConfigCells& cells);
  virtual std::shared_ptr<IConfig> Clone() const;
  // The fields in column order, then ConfigName, joined by tabs.
  virtual std::string CopyValueToExcel() const;

  std::string ConfigName;
  int Id = 0;
  // True until DeSerialize has seen a non-null cell.
  bool IsEmpty = true;
};

}  // namespace siege

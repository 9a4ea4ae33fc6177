/*
 * Converts a task row between spreadsheet cells and an export line. The cell numbers in
 * DeSerialize must follow the order in Columns.
 */
#include "src/config/ADTaskConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& ADTaskConfig::Columns() {
  static const std::vector<std::string> columns{"Id", "Index", "AdCount", "GoldMultiple"};
  return columns;
}

void ADTaskConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  Index = row.Int(1);
  AdCount = row.Int(2);
  GoldMultiple = row.Int(3);
  row.Finish(*this);
}

std::shared_ptr<IConfig> ADTaskConfig::Clone() const { return std::make_shared<ADTaskConfig>(*this); }

std::string ADTaskConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(Index);
  line.Add(AdCount);
  line.Add(GoldMultiple);
  // Finish took ConfigName from the Id cell, so the line has one field more than Columns.
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

/*
 * Reads and prints the two-column equipment row; the cell indexes in DeSerialize are positions in
 * Columns(), so both must change together.
 */
#include "src/config/EquipEntityConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& EquipEntityConfig::Columns() {
  static const std::vector<std::string> columns{"Id", "ModelID"};
  return columns;
}

void EquipEntityConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  ModelID = row.String(1);
  row.Finish(*this);
}

std::shared_ptr<IConfig> EquipEntityConfig::Clone() const { return std::make_shared<EquipEntityConfig>(*this); }

// ConfigName follows the table's own columns, so the line has one cell more than the header.
std::string EquipEntityConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(ModelID);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

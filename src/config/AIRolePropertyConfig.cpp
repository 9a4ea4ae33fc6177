/*
 * Converts a strength level's row between cells and an export line. Each soldier kind takes two
 * neighbouring columns, keys first and values second, and DeSerialize and CopyValueToExcel both
 * follow that order.
 */
#include "src/config/AIRolePropertyConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& AIRolePropertyConfig::Columns() {
  static const std::vector<std::string> columns{"Id",           "InfantryKey", "InfantryValue", "PikemanKey",
                                                "PikemanValue", "CavalryKey",  "CavalryValue"};
  return columns;
}

void AIRolePropertyConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  // Keys and values pair by position: keys "3|5" with values "1.5|2" give 3 the value 1.5 and 5
  // the value 2. Reordering one list alone would change the pairs.
  InfantryKey = row.IntList(1);
  InfantryValue = row.FloatList(2);
  PikemanKey = row.IntList(3);
  PikemanValue = row.FloatList(4);
  CavalryKey = row.IntList(5);
  CavalryValue = row.FloatList(6);
  row.Finish(*this);
}

std::shared_ptr<IConfig> AIRolePropertyConfig::Clone() const { return std::make_shared<AIRolePropertyConfig>(*this); }

std::string AIRolePropertyConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(InfantryKey);
  line.Add(InfantryValue);
  line.Add(PikemanKey);
  line.Add(PikemanValue);
  line.Add(CavalryKey);
  line.Add(CavalryValue);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

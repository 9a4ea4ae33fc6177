/*
 * Converts a waterfall group between cells and an export line, with enumerations stored as their
 * numbers in both directions.
 */
#include "src/config/AdGroup.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& AdGroup::Columns() {
  static const std::vector<std::string> columns{"Id", "Units", "Price", "GroupType", "LoadType", "AdUsePlatform"};
  return columns;
}

void AdGroup::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  Units = row.IntList(1);
  Price = row.Int(2);
  GroupType = row.Int(3);
  LoadType = row.Enum<siege::GroupLoadType>(4);
  // The member AdUsePlatform hides the enumeration of the same name inside this class, so the type
  // needs its siege:: prefix. An empty cell gives the value 0.
  AdUsePlatform = row.Enum<siege::AdUsePlatform>(5);
  row.Finish(*this);
}

std::shared_ptr<IConfig> AdGroup::Clone() const { return std::make_shared<AdGroup>(*this); }

std::string AdGroup::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(Units);
  line.Add(Price);
  line.Add(GroupType);
  line.Add(LoadType);
  line.Add(AdUsePlatform);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

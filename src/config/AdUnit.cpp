/*
 * Converts an advertisement unit between cells and an export line. The eleven columns are read by
 * position, 0 to 10, and written in the same order with ConfigName added as a twelfth field.
 */
#include "src/config/AdUnit.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& AdUnit::Columns() {
  static const std::vector<std::string> columns{"Id",       "Note",        "Name",      "Price",
                                                "Platform", "Type",        "LoadCount", "LimitMinutes",
                                                "AppId",    "PlacementId", "NoFillWait"};
  return columns;
}

void AdUnit::DeSerialize(const ConfigCells& cells) {
  // A bad number throws from the getter that meets it. The fields before it are then already set,
  // while Finish has not run, so ConfigName and IsEmpty are untouched.
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  Note = row.String(1);
  Name = row.String(2);
  Price = row.Enum<siege::AdPrice>(3);
  Platform = row.Enum<siege::AdPlatform>(4);
  Type = row.Enum<siege::AdType>(5);
  LoadCount = row.Int(6);
  LimitMinutes = row.Int(7);
  AppId = row.String(8);
  PlacementId = row.String(9);
  NoFillWait = row.Int(10);
  row.Finish(*this);
}

std::shared_ptr<IConfig> AdUnit::Clone() const { return std::make_shared<AdUnit>(*this); }

std::string AdUnit::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(Note);
  line.Add(Name);
  line.Add(Price);
  line.Add(Platform);
  line.Add(Type);
  line.Add(LoadCount);
  line.Add(LimitMinutes);
  line.Add(AppId);
  line.Add(PlacementId);
  line.Add(NoFillWait);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

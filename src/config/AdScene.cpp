/*
 * Converts an advertisement place between cells and an export line. Reading and writing use the
 * same column order, so a new column must be added in Columns, DeSerialize and CopyValueToExcel
 * alike.
 */
#include "src/config/AdScene.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& AdScene::Columns() {
  static const std::vector<std::string> columns{"Id", "Name", "GroupType", "GDTID"};
  return columns;
}

void AdScene::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  Name = row.String(1);
  GroupType = row.Int(2);
  // Read as text, so leading zeros are kept.
  GDTID = row.String(3);
  row.Finish(*this);
}

std::shared_ptr<IConfig> AdScene::Clone() const { return std::make_shared<AdScene>(*this); }

std::string AdScene::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(Name);
  line.Add(GroupType);
  line.Add(GDTID);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

/*
 * Turns a table row into a typed skin and back into a line of text. The numbers in DeSerialize are
 * positions in Columns(), and CopyValueToExcel adds the fields in that same order, so a new column
 * has to be fitted into all three together.
 */
#include "src/config/SkinConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& SkinConfig::Columns() {
  static const std::vector<std::string> columns{"Id",        "NameID", "SkinType", "ModelID",
                                                "GetWeight", "Icon",   "ABName",   "Enhance"};
  return columns;
}

void SkinConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  NameID = row.Int(1);
  SkinType = row.Int(2);
  ModelID = row.String(3);
  GetWeight = row.Int(4);
  Icon = row.String(5);
  ABName = row.String(6);
  Enhance = row.IntList(7);
  row.Finish(*this);
}

std::shared_ptr<IConfig> SkinConfig::Clone() const { return std::make_shared<SkinConfig>(*this); }

std::string SkinConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(NameID);
  line.Add(SkinType);
  line.Add(ModelID);
  line.Add(GetWeight);
  line.Add(Icon);
  line.Add(ABName);
  line.Add(Enhance);
  // ConfigName goes last, after the values that Columns() names.
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

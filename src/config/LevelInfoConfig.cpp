/*
 * Maps a level row between its eight cells and its fields. The list columns go through IntList and
 * the others through Int, while the order in Columns, DeSerialize and CopyValueToExcel has to stay
 * the same.
 */
#include "src/config/LevelInfoConfig.h"

#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigRowWriter.h"

namespace siege {

const std::vector<std::string>& LevelInfoConfig::Columns() {
  static const std::vector<std::string> columns{"Id",         "LevelIndex", "LevelConfigId", "HaveGroup",
                                                "GroupLevel", "Coins",      "LostTips",      "Upgrades"};
  return columns;
}

// The index passed must be the column's position in Columns(): Coins is the sixth name and so
// index 5.
void LevelInfoConfig::DeSerialize(const ConfigCells& cells) {
  ConfigRowReader row(cells, Columns());
  Id = row.Int(0);
  LevelIndex = row.Int(1);
  LevelConfigId = row.Int(2);
  HaveGroup = row.IntList(3);
  GroupLevel = row.IntList(4);
  Coins = row.Int(5);
  LostTips = row.IntList(6);
  Upgrades = row.IntList(7);
  row.Finish(*this);
}

std::shared_ptr<IConfig> LevelInfoConfig::Clone() const { return std::make_shared<LevelInfoConfig>(*this); }

// Follows the column order so that the values line up with the header, with ConfigName as a ninth
// cell.
std::string LevelInfoConfig::CopyValueToExcel() const {
  ConfigRowWriter line;
  line.Add(Id);
  line.Add(LevelIndex);
  line.Add(LevelConfigId);
  line.Add(HaveGroup);
  line.Add(GroupLevel);
  line.Add(Coins);
  line.Add(LostTips);
  line.Add(Upgrades);
  line.Add(ConfigName);
  return line.Text();
}

}  // namespace siege

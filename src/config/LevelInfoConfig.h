// LevelInfoConfig: one level of the campaign (the first is 10001): its design, the computer sides
// and their strength, the gold unit, the defeat hint and the upgrade offer. Read by
// the level service, the result screens and the upgrade offer.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class LevelInfoConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "LevelInfoConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  // List fields are shared with this row, not copied.
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  int LevelIndex = 0;
  int LevelConfigId = 0;
  ConfigList<int> HaveGroup;
  ConfigList<int> GroupLevel;
  int Coins = 0;
  ConfigList<int> LostTips;
  ConfigList<int> Upgrades;
};

}  // namespace siege

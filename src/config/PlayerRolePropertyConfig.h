// PlayerRolePropertyConfig: the player's soldier properties at one level (Id), plus the gold that raises a
// soldier kind from this level to the next. Read by the battle session and the
// power-up screens.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class PlayerRolePropertyConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "PlayerRolePropertyConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  // List fields are shared with this row, not copied.
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  ConfigList<int> InfantryKey;
  ConfigList<float> InfantryValue;
  ConfigList<int> PikemanKey;
  ConfigList<float> PikemanValue;
  ConfigList<int> CavalryKey;
  ConfigList<float> CavalryValue;
  int UpgradeCoins = 0;
};

}  // namespace siege

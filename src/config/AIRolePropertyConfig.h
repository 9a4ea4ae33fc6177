// AIRolePropertyConfig: the computer sides' soldier properties at one strength level (Id). Keys are
// PropertyType numbers, values stand at the same positions; the battle session
// reads the row named by the level table's GroupLevel.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class AIRolePropertyConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "AIRolePropertyConfig";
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
};

}  // namespace siege

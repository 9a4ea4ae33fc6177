// AdGroup: one group of the advertisement waterfall: its units in order, its price rank and
// the group type (scene family) it serves. Read by the ad group controller.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/ConfigTypes.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class AdGroup : public IConfig {
public:
  static constexpr std::string_view TypeName = "AdGroup";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  // List fields are shared with this row, not copied.
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  ConfigList<int> Units;
  int Price = 0;
  int GroupType = 0;
  siege::GroupLoadType LoadType = static_cast<siege::GroupLoadType>(0);
  siege::AdUsePlatform AdUsePlatform = static_cast<siege::AdUsePlatform>(0);
};

}  // namespace siege

// SkinConfig: one skin: the SkinType slot it dresses, its model and bundle, its draw weight
// (the price for map skins) and the soldier kind and levels it adds once owned.
// Read by the skin service and the skin shop.
#pragma once

#include "src/config/ConfigList.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class SkinConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "SkinConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  // List fields are shared with this row, not copied.
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  int NameID = 0;
  int SkinType = 0;
  std::string ModelID;
  int GetWeight = 0;
  std::string Icon;
  std::string ABName;
  ConfigList<int> Enhance;
};

}  // namespace siege

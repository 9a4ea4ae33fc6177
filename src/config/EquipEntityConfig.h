// EquipEntityConfig: an equipment model entry. The table ships with the game but nothing reads it.
#pragma once

#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class EquipEntityConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "EquipEntityConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  std::string ModelID;
};

}  // namespace siege

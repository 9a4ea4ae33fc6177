// ADTaskConfig: one daily advertisement task: watch AdCount rewarded advertisements to take
// the level's gold times GoldMultiple. The player data walks the tasks by Index.
#pragma once

#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class ADTaskConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "ADTaskConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  int Index = 0;
  int AdCount = 0;
  int GoldMultiple = 0;
};

}  // namespace siege

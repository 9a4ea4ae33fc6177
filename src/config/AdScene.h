// AdScene: an advertisement place a screen asks for by Name ("StartGame", "Screen", ...)
// and the waterfall group type that serves it.
#pragma once

#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class AdScene : public IConfig {
public:
  static constexpr std::string_view TypeName = "AdScene";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  std::string Name;
  int GroupType = 0;
  std::string GDTID;
};

}  // namespace siege

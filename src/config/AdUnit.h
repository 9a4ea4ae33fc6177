// AdUnit: one advertisement placement on one network: the unit the waterfall loads and
// shows, with its network code, ad type and no-fill pause.
#pragma once

#include "src/config/ConfigTypes.h"
#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class AdUnit : public IConfig {
public:
  static constexpr std::string_view TypeName = "AdUnit";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  std::string Note;
  std::string Name;
  siege::AdPrice Price = static_cast<siege::AdPrice>(0);
  siege::AdPlatform Platform = static_cast<siege::AdPlatform>(0);
  siege::AdType Type = static_cast<siege::AdType>(0);
  int LoadCount = 0;
  int LimitMinutes = 0;
  std::string AppId;
  std::string PlacementId;
  int NoFillWait = 0;
};

}  // namespace siege

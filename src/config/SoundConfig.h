// SoundConfig: one sound by number: its clip and the asset holding it, the played part after
// which it counts as finished, its 3-D blend and whether it may exceed the copy limit.
// Read by the audio service.
#pragma once

#include "src/config/IConfig.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class SoundConfig : public IConfig {
public:
  static constexpr std::string_view TypeName = "SoundConfig";
  // The column names in spreadsheet order, Id first.
  static const std::vector<std::string>& Columns();

  void DeSerialize(const ConfigCells& cells) override;
  std::shared_ptr<IConfig> Clone() const override;
  std::string CopyValueToExcel() const override;

  std::string ClipName;
  std::string ABName;
  float Duration = 0.0f;
  int SpatialBlend = 0;
  int Priority = 0;
};

}  // namespace siege

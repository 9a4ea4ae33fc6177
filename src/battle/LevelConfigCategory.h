// LevelConfigCategory: the collection of level designs ("LevelConfigCategory"
// in bundle "Config") with its index by LevelId. The level service takes it
// at construction and asks it for the design to play.
#pragma once

#include "engine/core/Asset.h"
#include "src/battle/LevelConfig.h"

#include <map>
#include <vector>

namespace siege {

class LevelConfigCategory : public engine::Asset {
public:
  // The design played when an id is unknown.
  static constexpr int FallbackLevelId = 10001;

  std::vector<LevelConfig> LevelConfigs;

  // Builds the index; two designs with one id throw std::invalid_argument.
  void Init();
  // The design `id`, or the fallback design; throws std::out_of_range when that is missing too.
  const LevelConfig& GetData(int id) const;
  bool CheckLevel(int id) const;

private:
  std::map<int, size_t> byId;
};

}  // namespace siege

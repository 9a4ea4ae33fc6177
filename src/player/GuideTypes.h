// The records of the tutorial guides: one step, one guide and the set of all
// guides as the tuning asset "GamegGuideConfigs" ships them.
#pragma once

#include "engine/core/Asset.h"
#include "src/player/PlayerEnums.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace siege {

enum class GuideStepType : int { UIAndFunction = 0, UI = 1, Function = 2, N = 3 };
enum class MaskType : int { Circle = 0, Box = 1 };

struct GuideStepMeg {
  std::string ActivityName;
  uint32_t Code = 0;
  GuideStepType MyGuideStepType = GuideStepType::N;
  int FunctionIndex = 0;
  bool HaveStartAstrict = false;
  int LevelAstrict = 0;
  bool UseVictory = false;
  bool IsVictory = false;
  bool HaveTouchEffect = false;
  bool UseBackMain = false;
};

struct GuideConfig {
  std::vector<GuideStepMeg> Function;
  // Step index -> the code saved as progress when that step is reached.
  std::map<int, uint32_t> SaveStep;
  GuideType NeedGuide = GuideType::Null;
  GuideType NextGuide = GuideType::Null;

  int MaxStep() const { return static_cast<int>(Function.size()); }
};

class GuideConfigs : public engine::Asset {
public:
  std::map<GuideType, GuideConfig> AllGuide;

  // Reads the asset's JSON; throws engine::DataError naming the file and field.
  static std::shared_ptr<GuideConfigs> Parse(const nlohmann::json& value, const std::string& file);
  // Registers the asset type "GuideConfigs" with the bundle reader.
  static void RegisterAssetType();
};

}  // namespace siege

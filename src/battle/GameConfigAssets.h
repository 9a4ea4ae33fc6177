// GameConfigAssets: turns the battle's JSON assets (tuning records, level
// designs) into typed records, throwing DataError with the file and field for
// bad data, and registers their asset types and the battle's prefab
// components with the bundle reader.
#pragma once

#include "src/battle/GameConfigTypes.h"
#include "src/battle/LevelConfigCategory.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace siege {

class GameConfigAssets {
public:
  // Asset types "GameContentValueConfig", "GameAILevelConfig", "GameADConfig", "GameCameraConfig",
  // "GameGPUConfig", "GameConfig", "LevelConfigCategory"; components "Floor", "BuildAI", "Com_BuildMeg".
  static void Register();

  static std::shared_ptr<GameContentValueConfig> ParseContentValues(const nlohmann::json& value,
                                                                    const std::string& file);
  static std::shared_ptr<GameAILevelConfig> ParseAILevels(const nlohmann::json& value, const std::string& file);
  static std::shared_ptr<GameADConfig> ParseAD(const nlohmann::json& value, const std::string& file);
  static std::shared_ptr<GameCameraConfig> ParseCamera(const nlohmann::json& value, const std::string& file);
  static std::shared_ptr<GameGPUConfig> ParseGPU(const nlohmann::json& value, const std::string& file);
  static std::shared_ptr<LevelConfigCategory> ParseLevels(const nlohmann::json& value, const std::string& file);
  static AIData ParseAIData(const nlohmann::json& value, const std::string& file, const std::string& field);
};

// The registration function the start-up's RegisterAssetTypes calls.
void RegisterBattleAssetTypes();

}  // namespace siege

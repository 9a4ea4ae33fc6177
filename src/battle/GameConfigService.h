// GameConfigService: the battle's tuning assets from bundle "GameConfig",
// loaded once at first use, with the lookups and their fallbacks. Every
// battle class asks it for speeds, amends, timings, exits and presets.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/GameConfigTypes.h"
#include "src/player/GuideTypes.h"

#include <memory>
#include <vector>

namespace siege {

class GameConfigService {
public:
  GameConfigService();

  std::shared_ptr<siege::GameContentValueConfig> GameContentValueConfig;
  std::shared_ptr<siege::GameAILevelConfig> GameAILevelConfig;
  std::shared_ptr<siege::GameADConfig> GameADConfig;
  std::shared_ptr<siege::GameGPUConfig> GameGPUConfig;
  std::shared_ptr<siege::GameCameraConfig> GameCameraConfig;
  std::shared_ptr<siege::GameConfig> GameConfig;
  std::shared_ptr<GuideConfigs> GameGuideConfigs;

  // Missing keys throw std::out_of_range unless a fallback is named.
  float GetRoleMoveSpeed(RoleType type) const;
  // A missing defender, or a value of 0.005 or less, reads as 1.
  float GetRoleToRoleAmend(RoleType attack, RoleType bruise) const;
  // A missing entry reads as 0.
  float GetRoleToBuildAmend(TowerGainType type) const;
  glm::vec3 GetActivityTimeConfig(TowerGainType type) const;
  const std::vector<int>& GetExitNumberArea(RoleType type) const;
  float GetADActivityTimeRate() const;
  float GetFightValueRate() const;
  int GetAutoGoldValue(int levelCoins) const;
  int GetADGoldValue(bool state) const;
  int GetOpenSuperRewardCount() const;
  int GetOpenSuperRewardRate() const;
  // A missing slot gives 3.
  int GetSkinADCount(SkinType type) const;
  int GetSkinAD_CD() const;
  // A missing slot logs an error and gives 0.
  int GetDefaultSkin(SkinType type) const;
  // The guide's record, or null (logging "没有配置:\n" and the guide's name when isLog).
  const GuideConfig* GetGuideMeg(GuideType type, bool isLog) const;
  // The default of the player's frame-rate setting.
  int GetFrame() const;
  // A copy of the preset.
  CameraMeg GetCameraMeg(CameraType type) const;
  const std::vector<glm::vec3>& GetMainRoleMeg() const;
  const std::vector<GPUAnimaClipInfoConfig>& GetGPUClipInfos(GPUAnimaArmsType type) const;

  // The amends at or below this count as unset.
  static constexpr double AmendUnsetLimit = 0.005;
  static constexpr int DefaultSkinADCount = 3;

private:
  template <typename T>
  const T& Require(const std::shared_ptr<T>& asset) const;
};

}  // namespace siege

/*
 * Pulls the battle's tuning assets out of one bundle in the constructor and answers lookups from
 * them afterwards. The getters reach their asset through Require, which turns a null pointer into
 * an exception; GetGuideMeg tests its pointer itself and reports null instead. Lookups by key
 * either use at(), so a missing key throws, or find() with a fallback value. Getters that return
 * references or pointers hand out views into the held assets, so replacing an asset member can
 * leave them dangling.
 */
#include "src/battle/GameConfigService.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/AssetsBundles.h"
#include "src/resources/ResourcesService.h"

#include <stdexcept>

namespace siege {

// The resource service has to be registered before this object is built, and the bundle is loaded
// before its assets are requested. A null asset is stored without complaint here and shows up at
// the first getter that needs it.
GameConfigService::GameConfigService() {
  ResourcesService* resources = engine::FindService<ResourcesService>();
  if (resources == nullptr) throw std::logic_error("GameConfigService needs the resource service");
  const std::string bundle = ToString(AssetsBundles::GameConfig);
  resources->LoadBundle(bundle);
  // Inside the class the member hides the type of the same name, so the template argument needs
  // the siege:: prefix.
  GameContentValueConfig = resources->GetAsset<siege::GameContentValueConfig>("GameContentValueConfig", bundle);
  GameAILevelConfig = resources->GetAsset<siege::GameAILevelConfig>("GameAILevelConfig", bundle);
  GameGuideConfigs = resources->GetAsset<GuideConfigs>("GamegGuideConfigs", bundle);
  GameADConfig = resources->GetAsset<siege::GameADConfig>("GameADConfig", bundle);
  GameGPUConfig = resources->GetAsset<siege::GameGPUConfig>("GameGPUConfig", bundle);
  GameCameraConfig = resources->GetAsset<siege::GameCameraConfig>("GameCameraConfig", bundle);
  GameConfig = resources->GetAsset<siege::GameConfig>("GameConfig", bundle);
}

template <typename T>
const T& GameConfigService::Require(const std::shared_ptr<T>& asset) const {
  // Uses the same exception type as a missing key in at(), so callers can handle both alike.
  if (!asset) throw std::out_of_range("a tuning asset is missing from bundle GameConfig");
  return *asset;
}

float GameConfigService::GetRoleMoveSpeed(RoleType type) const {
  return Require(GameContentValueConfig).RoleMoveSpeed.at(type);
}

float GameConfigService::GetRoleToRoleAmend(RoleType attack, RoleType bruise) const {
  // Just the defender is optional: an attacker without a row throws here.
  const auto& row = Require(GameContentValueConfig).RoleToRoleAmend.at(attack);
  auto it = row.find(bruise);
  float value = it == row.end() ? 0.0f : it->second;
  // A missing defender arrives as 0 and becomes 1, a neutral factor. A stored 0.005 also becomes
  // 1, since the float lies just below the double limit; 0.8 is returned unchanged.
  return static_cast<double>(value) <= AmendUnsetLimit ? 1.0f : value;
}

float GameConfigService::GetRoleToBuildAmend(TowerGainType type) const {
  const auto& amends = Require(GameContentValueConfig).RoleInBuildAmend;
  auto it = amends.find(type);
  return it == amends.end() ? 0.0f : it->second;
}

glm::vec3 GameConfigService::GetActivityTimeConfig(TowerGainType type) const {
  return Require(GameContentValueConfig).ActivityTimeConfig.at(type);
}

const std::vector<int>& GameConfigService::GetExitNumberArea(RoleType type) const {
  return Require(GameContentValueConfig).ExitNumberArea.at(type);
}

float GameConfigService::GetADActivityTimeRate() const { return Require(GameADConfig).ActivityTimeRate; }
float GameConfigService::GetFightValueRate() const { return Require(GameADConfig).FightValueRate; }
int GameConfigService::GetAutoGoldValue(int levelCoins) const {
  // The asset value is a multiplier, not an amount: 12 coins with a value of 3 give 36.
  return levelCoins * Require(GameADConfig).AutoGoldValue;
}
int GameConfigService::GetADGoldValue(bool state) const {
  return state ? Require(GameADConfig).SuperGoldValue : Require(GameADConfig).GoldValue;
}
int GameConfigService::GetOpenSuperRewardCount() const { return Require(GameADConfig).OpenSuperRewardCount; }
int GameConfigService::GetOpenSuperRewardRate() const { return Require(GameADConfig).OpenSuperRewardRate; }

int GameConfigService::GetSkinADCount(SkinType type) const {
  const auto& counts = Require(GameADConfig).SkinADCount;
  auto it = counts.find(type);
  return it == counts.end() ? DefaultSkinADCount : it->second;
}

int GameConfigService::GetSkinAD_CD() const { return Require(GameADConfig).SkinAD_CD; }

int GameConfigService::GetDefaultSkin(SkinType type) const {
  const auto& skins = Require(GameContentValueConfig).DefaultSkin;
  auto it = skins.find(type);
  if (it == skins.end()) {
    engine::Log::Error("GetDefaultSkin\n未配置数据:::{0}", ToString(type));
    return 0;
  }
  return it->second;
}

const GuideConfig* GameConfigService::GetGuideMeg(GuideType type, bool isLog) const {
  // Bypasses Require so that a missing asset ends like a missing guide, in a null result.
  if (GameGuideConfigs) {
    auto it = GameGuideConfigs->AllGuide.find(type);
    if (it != GameGuideConfigs->AllGuide.end()) return &it->second;
  }
  if (isLog) engine::Log::Error("没有配置:\n{0}", ToString(type));
  return nullptr;
}

int GameConfigService::GetFrame() const { return Require(GameConfig).Frame; }

CameraMeg GameConfigService::GetCameraMeg(CameraType type) const {
  return Require(GameCameraConfig).CameraMegs.at(type);
}

const std::vector<glm::vec3>& GameConfigService::GetMainRoleMeg() const {
  return Require(GameCameraConfig).MainRolePos;
}

const std::vector<GPUAnimaClipInfoConfig>& GameConfigService::GetGPUClipInfos(GPUAnimaArmsType type) const {
  return Require(GameGPUConfig).ClipInfos.at(type);
}

}  // namespace siege

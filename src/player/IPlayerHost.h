// IPlayerHost: what the player services need from the rest of the game: the
// level flow's current level, the battle's soldier properties and pause, the
// map, analytics events, sounds and the social sign-in. The shell binds the
// real level flow and battle; tests bind fakes.
#pragma once

#include "src/player/PlayerEnums.h"
#include "src/player/RoleSkinEntity.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace siege {

class IPlayerHost {
public:
  virtual ~IPlayerHost() = default;

  // Level flow: the current level row's id, its coins, its gold reward, its upgrade
  // offer ([0] chance in percent, [1] levels), the last result and the login reward.
  virtual int CurLevelInfoId() = 0;
  virtual int CurLevelCoins() = 0;
  virtual int GetCurLevelGoldReward() = 0;
  virtual std::vector<int> CurLevelUpgrades() = 0;
  virtual bool Victory() = 0;
  virtual int GetLoginFBGoldReward() = 0;

  // Battle: a soldier kind's properties at a level, the highest level that can be
  // bought, pausing by code, the top of a tower by id (false when unknown), a map skin.
  virtual void SetPlayerProperty(RoleType kind, int level) = 0;
  virtual int SoldierMaxLevel() = 0;
  virtual void PauseBattle(const std::string& code) = 0;
  virtual void ResumeBattle(const std::string& code) = 0;
  virtual bool TowerTop(int buildId, glm::vec3& position) = 0;
  virtual void LoadMap(int mapSkinId) = 0;

  // Skin models: make one from its bundle (false when it cannot be loaded), point a
  // pooled one's tint at another soldier, and the main menu's showcase soldier.
  virtual bool CreateSkinModel(SkinType slot, engine::Object* soldier, const std::string& modelId, bool isGpu,
                               const std::string& bundle, RoleSkinEntity& entity) = 0;
  virtual void RetargetSkinModel(RoleSkinEntity& entity, SkinType slot, engine::Object* soldier) = 0;
  virtual engine::Object* CreateShowcaseRole() = 0;
  virtual void DressRole(engine::Object* role, SkinType slot, const std::string& modelId) = 0;

  // Analytics, sounds, the platform's rating page and the social sign-in.
  virtual void TrackEvent(const std::string& name, const std::string& label) = 0;
  virtual void PlaySound(int soundId) = 0;
  virtual void OpenRatingPage() = 0;
  virtual void LoginFB(std::function<void(bool success)> done) = 0;
};

}  // namespace siege

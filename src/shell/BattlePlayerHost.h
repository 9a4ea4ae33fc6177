// BattlePlayerHost: the player services' view of the rest of the game,
// answered by the level flow (current level row, rewards, result), the battle
// session and map (soldier properties, pause codes, tower tops, map skins),
// the opponent service (highest buyable level) and the SDK facade (sign-in).
#pragma once

#include "src/player/IPlayerHost.h"

namespace siege {

class BattlePlayerHost : public IPlayerHost {
public:
  int CurLevelInfoId() override;
  int CurLevelCoins() override;
  int GetCurLevelGoldReward() override;
  std::vector<int> CurLevelUpgrades() override;
  bool Victory() override;
  int GetLoginFBGoldReward() override;

  void SetPlayerProperty(RoleType kind, int level) override;
  int SoldierMaxLevel() override;
  void PauseBattle(const std::string& code) override;
  void ResumeBattle(const std::string& code) override;
  bool TowerTop(int buildId, glm::vec3& position) override;
  void LoadMap(int mapSkinId) override;

  // Skin models and the showcase soldier need the renderer's model library; until it
  // exists none is made and the skin service keeps its records only.
  bool CreateSkinModel(SkinType slot, engine::Object* soldier, const std::string& modelId, bool isGpu,
                       const std::string& bundle, RoleSkinEntity& entity) override;
  void RetargetSkinModel(RoleSkinEntity& entity, SkinType slot, engine::Object* soldier) override;
  engine::Object* CreateShowcaseRole() override;
  void DressRole(engine::Object* role, SkinType slot, const std::string& modelId) override;

  void TrackEvent(const std::string& name, const std::string& label) override;
  void PlaySound(int soundId) override;
  void OpenRatingPage() override;
  // The SDK reports only a successful sign-in; a failed one never calls back.
  void LoginFB(std::function<void(bool success)> done) override;
};

}  // namespace siege

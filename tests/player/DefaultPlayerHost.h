// DefaultPlayerHost: a host for the player tests that runs no battle: the
// current level is the row of the stored NowLevelId, the buyable maximum
// comes from the soldier table, events go to the log and the social sign-in
// succeeds at once.
#pragma once

#include "src/player/IPlayerHost.h"

namespace siege {

class DefaultPlayerHost : public IPlayerHost {
public:
  // The soldier table holds this many rows above the highest level that can be bought.
  static constexpr int RowsAboveMaxLevel = 30;

  int CurLevelInfoId() override;
  int CurLevelCoins() override;
  int GetCurLevelGoldReward() override { return CurLevelCoins(); }
  std::vector<int> CurLevelUpgrades() override;
  bool Victory() override { return victory; }
  int GetLoginFBGoldReward() override { return 0; }

  void SetPlayerProperty(RoleType, int) override {}
  int SoldierMaxLevel() override;
  void PauseBattle(const std::string&) override {}
  void ResumeBattle(const std::string&) override {}
  bool TowerTop(int, glm::vec3&) override { return false; }
  void LoadMap(int) override {}
  bool CreateSkinModel(SkinType, engine::Object*, const std::string&, bool, const std::string&,
                       RoleSkinEntity&) override {
    return false;
  }
  void RetargetSkinModel(RoleSkinEntity&, SkinType, engine::Object*) override {}
  engine::Object* CreateShowcaseRole() override { return nullptr; }
  void DressRole(engine::Object*, SkinType, const std::string&) override {}

  void TrackEvent(const std::string& name, const std::string& label) override;
  void PlaySound(int) override {}
  void OpenRatingPage() override {}
  void LoginFB(std::function<void(bool)> done) override {
    if (done) done(true);
  }

  void SetVictory(bool value) { victory = value; }

private:
  bool victory = false;
};

}  // namespace siege

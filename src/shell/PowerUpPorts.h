// PowerUpPorts: the power-up and upgrade-offer windows' view of the game:
// levels and offers from the player data, prices and purchases from the
// upgrade service, fight values from the battle session and the property
// table, advertisements through the SDK facade and the Intensify guide.
#pragma once

#include "src/base/BattleTypes.h"
#include "src/ui/IPowerUpPorts.h"

#include <map>

namespace siege {

class PowerUpPorts : public IPowerUpPorts {
public:
  int64_t Gold() const override;
  std::string SoldierName(int kind) const override;
  int GetRoleLevel(int kind) const override;
  int GetRoleCombineLevel(int kind) const override;
  int GetSkinAddition(int kind) const override;
  int SoldierMaxLevel() const override;
  int FightValue(int kind) const override;
  int FightValueAt(int kind, int level) const override;
  int UpgradePrice(int kind) const override;
  bool CanAfford(int kind) const override;
  bool PowerUp(int kind) override;

  int CurUpGradesType() const override;
  bool CanShowUpgrades(int kind) const override;
  std::vector<int> CurLevelUpgrades() const override;
  void TakeUpgradeOffer() override;
  bool CheckNewPlayer() const override;

  bool IsHaveAd(const std::string& place) const override;
  void ShowAd(const std::string& place, std::function<void(bool)> done) override;

  bool IsGuideOver(int guideType) const override;
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override;
  void ShowMask(engine::UiNode* target, int maskType) override;
  void ListenGuide(const void* owner, std::function<void(int, int)> handler) override;
  void UnlistenGuide(const void* owner) override;

private:
  void OnGuide(GuideType type, int step);

  std::map<const void*, std::function<void(int, int)>> guideListeners;
  bool listening = false;
};

}  // namespace siege

// IPowerUpPorts: what the soldier power-up window, its three soldier panels
// and the upgrade offer read and ask of the services outside the UI: levels,
// prices, fight values, buying a level, the offer's advertisement and the
// Intensify guide. Soldier kinds are their RoleType numbers. The defaults
// stand for a fresh player with no gold, no advertisement and no guide.
#pragma once

#include "engine/ui/UiNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace siege {

class IPowerUpPorts {
public:
  virtual ~IPowerUpPorts() = default;

  virtual int64_t Gold() const { return 0; }
  virtual std::string SoldierName(int /*kind*/) const { return ""; }
  virtual int GetRoleLevel(int /*kind*/) const { return 1; }
  virtual int GetRoleCombineLevel(int kind) const { return GetRoleLevel(kind) + GetSkinAddition(kind); }
  virtual int GetSkinAddition(int /*kind*/) const { return 0; }
  virtual int SoldierMaxLevel() const { return 1; }
  // The kind's fight value held by the battle session, and the one it would have at `level`.
  virtual int FightValue(int /*kind*/) const { return 0; }
  virtual int FightValueAt(int /*kind*/, int /*level*/) const { return 0; }
  // The price of the kind's next level as the button shows it (0 at the top), and whether the gold covers it.
  virtual int UpgradePrice(int /*kind*/) const { return 0; }
  virtual bool CanAfford(int /*kind*/) const { return false; }
  // Buys one level (sound, guide step, tracking and the offer included); true when it was bought.
  virtual bool PowerUp(int /*kind*/) { return false; }

  // The upgrade offer: the kind it is for, the level's [chance, levels] and taking it after the advertisement.
  virtual int CurUpGradesType() const { return 0; }
  // The kind is the one CurUpGradesType names and has offers left today.
  virtual bool CanShowUpgrades(int /*kind*/) const { return false; }
  virtual std::vector<int> CurLevelUpgrades() const { return {}; }
  virtual void TakeUpgradeOffer() {}
  virtual bool CheckNewPlayer() const { return false; }

  virtual bool IsHaveAd(const std::string& /*place*/) const { return false; }
  virtual void ShowAd(const std::string& /*place*/, std::function<void(bool)> done) {
    if (done) done(false);
  }

  // The Intensify guide: over, a step report (true when accepted), the mask on a target.
  virtual bool IsGuideOver(int /*guideType*/) const { return true; }
  virtual bool DoStepGuide(int /*guideType*/, const std::vector<int>& /*stepCodes*/) { return false; }
  virtual void ShowMask(engine::UiNode* /*target*/, int /*maskType*/) {}
  // Runs `handler(guideType, step)` on every guide step broadcast until unlistened with the same owner.
  virtual void ListenGuide(const void* /*owner*/, std::function<void(int, int)> /*handler*/) {}
  virtual void UnlistenGuide(const void* /*owner*/) {}
};

}  // namespace siege

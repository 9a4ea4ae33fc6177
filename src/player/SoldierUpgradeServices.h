// SoldierUpgradeServices: the rules behind the power-up and upgrade-offer
// windows: the price of a soldier kind's next level, buying it, the analytics
// it reports and the chance of the advertisement offer that follows. The
// windows call it and refresh from its results.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/player/PlayerEnums.h"

namespace siege {

class SoldierUpgradeServices {
public:
  enum class PowerUpResult { Done, AtMaxLevel, NotEnoughGold };

  static constexpr int NotEnoughGoldToast = 100027;
  static constexpr int PowerUpSound = 10007;
  static constexpr float GoldRewardDelaySeconds = 0.5f;
  static constexpr int OfferDrawMax = 100;

  // The gold that raises the kind from its level L to L + 1: the UpgradeCoins of row L.
  // 0 once L has reached the highest level that can be bought.
  int GetUpgradePrice(RoleType kind);
  // The price hint: the player's gold covers the price shown (never at the top).
  bool CanAfford(RoleType kind);
  // The power-up button: buys one level when allowed and affordable.
  PowerUpResult PowerUp(RoleType kind);
  // An offer is for the kind named by CurUpGradesType while it has offers left today.
  bool CanShowUpgrades(RoleType kind);
  // The upgrade offer's advertisement succeeded: the kind gets the rest of the advertised levels.
  void TakeUpgradeOffer();

private:
  friend class engine::ServiceSet;
  SoldierUpgradeServices() = default;

  void TrackLevel(RoleType kind, int level);
  void TryOpenOffer(RoleType kind);
};

}  // namespace siege

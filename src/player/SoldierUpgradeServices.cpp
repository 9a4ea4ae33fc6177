/*
 * Sells soldier levels for gold and grants extra ones through an offer. PowerUp checks the level
 * cap, takes the gold, raises the level, reports it and may then open the offer window.
 * TakeUpgradeOffer runs later and reads the offered kind and levels afresh, so nothing is kept in
 * this class between the two.
 */
#include "src/player/SoldierUpgradeServices.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/base/TimerService.h"
#include "src/config/ConfigService.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"

#include <fmt/format.h>

namespace siege {
namespace {

// Levels below this report every fifth level, from it on every fiftieth.
constexpr int FineTrackingLimit = 150;
constexpr int FineTrackingStep = 5;
constexpr int CoarseTrackingStep = 50;
// Positions inside the CurLevelUpgrades list: the chance out of 100, then the levels offered.
constexpr size_t OfferChance = 0;
constexpr size_t OfferLevels = 1;
constexpr int GoldRewardNormalType = 0;

}  // namespace

int SoldierUpgradeServices::GetUpgradePrice(RoleType kind) {
  int level = engine::Service<PlayerDataServices>().GetRoleLevel(kind);
  if (level >= PlayerBindings::Host().SoldierMaxLevel()) return 0;
  auto row = engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level);
  return row ? row->UpgradeCoins : 0;
}

bool SoldierUpgradeServices::CanAfford(RoleType kind) {
  int level = engine::Service<PlayerDataServices>().GetRoleLevel(kind);
  // Needed because the price at the top is 0, which any gold balance of 0 or more would cover.
  if (level >= PlayerBindings::Host().SoldierMaxLevel()) return false;
  return engine::Service<PlayerDataServices>().Gold.Value() >= GetUpgradePrice(kind);
}

SoldierUpgradeServices::PowerUpResult SoldierUpgradeServices::PowerUp(RoleType kind) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  IPlayerHost& host = PlayerBindings::Host();
  IPlayerWindows& windows = PlayerBindings::Windows();
  if (data.GetRoleLevel(kind) >= host.SoldierMaxLevel()) {
    engine::Log::Info("已经达到了最高等级");
    return PowerUpResult::AtMaxLevel;
  }
  // Comes after the cap check, since the price of 0 at the top must not buy a level.
  if (!data.UseGold(GetUpgradePrice(kind))) {
    windows.ShowToast(NotEnoughGoldToast);
    // Touch stays off for the half second until the reward window opens; the timer callback has to
    // turn it on again.
    windows.SetTouchable(false);
    engine::Service<TimerService>().Decrease(GoldRewardDelaySeconds, [] {
      PlayerBindings::Windows().OpenGoldReward(GoldRewardNormalType, false);
      PlayerBindings::Windows().SetTouchable(true);
    });
    return PowerUpResult::NotEnoughGold;
  }
  host.PlaySound(PowerUpSound);
  data.AddRoleLevel(kind, 1);
  engine::Service<GuideService>().DoStepGuide(GuideType::Intensify, {3});
  // Read again after AddRoleLevel, so the level reported is the new one.
  TrackLevel(kind, data.GetRoleLevel(kind));
  TryOpenOffer(kind);
  return PowerUpResult::Done;
}

// Each purchase sends the general event; the numbered one is thinned out. Levels 145, 150 and 200
// are reported, while 147 and 155 are not.
void SoldierUpgradeServices::TrackLevel(RoleType kind, int level) {
  IPlayerHost& host = PlayerBindings::Host();
  host.TrackEvent(fmt::format("upGrade:{0}", EnumName(kind)), "");
  bool fine = level < FineTrackingLimit && level % FineTrackingStep == 0;
  bool coarse = level >= FineTrackingLimit && level % CoarseTrackingStep == 0;
  if (fine || coarse) host.TrackEvent(fmt::format("UpGrade_{0}_{1}", EnumName(kind), level), "");
}

bool SoldierUpgradeServices::CanShowUpgrades(RoleType kind) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  return static_cast<int>(kind) == data.CurUpGradesType.Value() && data.CanUpgradesRole(kind);
}

void SoldierUpgradeServices::TryOpenOffer(RoleType kind) {
  if (engine::Service<GuideService>().IsInGuide(GuideType::Intensify, -1) || !CanShowUpgrades(kind)) return;
  std::vector<int> upgrades = PlayerBindings::Host().CurLevelUpgrades();
  if (upgrades.size() <= OfferChance) return;
  int draw = engine::Random::Range(0, OfferDrawMax + 1);
  // The chance passes when it is at least the draw: 30 accepts draws from 0 to 30, and 100 accepts
  // any draw up to OfferDrawMax.
  if (upgrades[OfferChance] < draw) return;
  IPlayerHost& host = PlayerBindings::Host();
  host.TrackEvent("OpenUpgrades", "");
  if (engine::Service<PlayerDataServices>().CheckNewPlayer()) host.TrackEvent("OpenUpgrades_NewPlayer", "");
  PlayerBindings::Windows().OpenUpgrades();
}

void SoldierUpgradeServices::TakeUpgradeOffer() {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Taken before RefreshCurUpgradesType, so the levels still go to the offered kind if the refresh
  // selects another.
  RoleType kind = static_cast<RoleType>(data.CurUpGradesType.Value());
  std::vector<int> upgrades = PlayerBindings::Host().CurLevelUpgrades();
  // A list without a level entry counts as 1, which leaves 0 to add below; an offer of 3 adds 2
  // there.
  int levels = upgrades.size() > OfferLevels ? upgrades[OfferLevels] : 1;
  data.UpgradesRole(kind);
  data.RefreshCurUpgradesType();
  data.AddRoleLevel(kind, levels - 1);
  IPlayerWindows& windows = PlayerBindings::Windows();
  if (windows.IsPowerUpOpen()) windows.RefreshPowerUp();
}

}  // namespace siege

/*
 * Carries a level from choice to reward. SetLevelData picks the table row and design for the
 * player's current level, DoStartLevel builds the battle from them, CheckLevelRate decides the
 * outcome and opens the result window, and LevelComplete pays and moves the player on. Victory,
 * Decided and NeedOpenSuperReward link the later steps, so the outcome has to be set before the
 * reward check reads it.
 */
#include "src/battle/LevelServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BackMainServices.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BarrierServices.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/ReplayPlayer.h"
#include "src/battle/ReplayRecorder.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/resources/ResourcesService.h"

#include <stdexcept>

namespace siege {

LevelServices::LevelServices() {
  ResourcesService& resources = *engine::FindService<ResourcesService>();
  const std::string bundle = ToString(AssetsBundles::Config);
  if (!resources.IsABLoaded(bundle)) resources.LoadBundle(bundle);
  LevelConfigCategory = resources.GetAsset<siege::LevelConfigCategory>("LevelConfigCategory", bundle);
  if (!LevelConfigCategory) throw std::runtime_error("no LevelConfigCategory in bundle Config");
  // The index must exist before SetLevelData, which finds the design through it.
  LevelConfigCategory->Init();
  if (!CurLevelConfigPtr) SetLevelData();
  // The callback captures this object, so the service has to live as long as the entry can be run.
  engine::Service<BackMainServices>().AddDo(
      BackMainPriorityType::OpenSuperReward, [this] { return OnOpenSuperReward(); }, false, BackMainMeg::Unlimited,
      true, false);
}

const LevelConfig& LevelServices::CurLevelConfig() const {
  if (!CurLevelConfigPtr) throw std::logic_error("no level is chosen");
  return *CurLevelConfigPtr;
}

void LevelServices::SetLevelData() {
  int now = engine::Service<BattleHooks>().PlayerData().NowLevelId();
  auto row = engine::Service<ConfigService>().Get<LevelInfoConfig>(now);
  if (!row) throw std::out_of_range("no LevelInfoConfig row " + std::to_string(now));
  // Done before the override branch, so an overriding design still gets the opponent settings of
  // the player's level row.
  engine::Service<BattleServices>().SetAIProperty(row->HaveGroup, row->GroupLevel);
  if (DesignOverride) {
    CurLevelConfigPtr = DesignOverride;
    CurInfoConfig = row;
    return;
  }
  CurLevelConfigPtr = &LevelConfigCategory->GetData(row->LevelConfigId);
  // The row is read again by the design's own id. If the first row names an unknown design,
  // GetData gives design 10001, and the info then comes from row 10001 as well, keeping coins and
  // design together.
  CurInfoConfig = engine::Service<ConfigService>().Get<LevelInfoConfig>(CurLevelConfigPtr->LevelId);
}

void LevelServices::DoStartLevel(bool isResetGame) {
  // Both flags are cleared first, so a restarted battle does not inherit the last result.
  Victory = false;
  Decided = false;
  // Recorded, or played back, from the generator's state before anything of the battle drew from it.
  if (engine::FindService<ReplayPlayer>()) {
    engine::FindService<ReplayPlayer>()->BattleStarting(isResetGame);
  } else {
    engine::Service<ReplayRecorder>().BattleStarting(isResetGame);
  }
  const LevelConfig& level = CurLevelConfig();
  engine::Service<BattleHooks>().Track().StartLevel(
      std::to_string(engine::Service<BattleHooks>().PlayerData().NowLevelId()));
  engine::Service<BuildServices>().CreateTower(level);
  engine::Service<BarrierServices>().CreateLevelBarrier(level);
  // A reset rebuilds towers and barriers but makes no new ground.
  if (!isResetGame) engine::Service<BuildServices>().CreateMapPlane(level.MyMapPlaneData, true, false);
  engine::Service<PlayerAIServices>().StartCreateAis(level);
  engine::Service<BattleServices>().SetGroupRoleSkinMeg();
  // Signals the same recorder or player as above, now that towers, barriers, opponents and skins
  // are in place.
  if (engine::FindService<ReplayPlayer>()) {
    engine::FindService<ReplayPlayer>()->BattleStarted();
  } else {
    engine::Service<ReplayRecorder>().BattleStarted();
  }
}

void LevelServices::CheckLevelRate() {
  PlayerAIServices& sides = engine::Service<PlayerAIServices>();
  // Victory holds the result of CheckSelf and can be true while the fight is still on; Decided
  // marks the end.
  Victory = sides.CheckSelf();
  BattleServices& battle = engine::Service<BattleServices>();
  IBattleWindow& window = engine::Service<BattleHooks>().Window();
  if (Victory) {
    // A win also needs group One as the result of CheckBattleRate and a pass from the tower check.
    // Until then nothing is decided.
    if (sides.CheckBattleRate() != GroupType::One || !engine::Service<BuildServices>().CheckAllBuildGroup()) return;
    battle.CloseADEffect();
    GetCanOpenSuperReward();
    Decided = true;
    if (NeedOpenSuperReward) {
      window.OpenGoldReward(1, true);
      // The reward window is already open, so clearing the flag keeps OnOpenSuperReward from
      // opening it again.
      NeedOpenSuperReward = false;
    } else {
      window.OpenVictor(true);
    }
    return;
  }
  battle.CloseADEffect();
  // After a loss the flag is left set, and OnOpenSuperReward can act on it later.
  GetCanOpenSuperReward();
  Decided = true;
  window.OpenVictor(false);
}

void LevelServices::GetCanOpenSuperReward() {
  NeedOpenSuperReward = false;
  int id = CurLevelConfig().LevelId;
  // The limit is inclusive: the level equal to NoSuperRewardUpTo gets no offer either.
  if (id <= NoSuperRewardUpTo || !engine::Service<BattleHooks>().Ads().CanShowSuperReward()) return;
  if (id == AlwaysSuperReward) {
    NeedOpenSuperReward = true;
  } else if (id == LossSuperRewardA || id == LossSuperRewardB) {
    // These two levels make the offer after a defeat, so Victory must already be final here.
    NeedOpenSuperReward = !Victory;
  } else {
    NeedOpenSuperReward = engine::Service<BattleHooks>().Ads().TryOpenSuperReward();
  }
}

// The result tells whether a window was opened. Clearing the flag limits each offer to one
// showing.
bool LevelServices::OnOpenSuperReward() {
  if (!NeedOpenSuperReward) return false;
  engine::Service<BattleHooks>().Window().OpenGoldReward(1, Victory);
  NeedOpenSuperReward = false;
  return true;
}

void LevelServices::LevelComplete(bool victory, int addGold) {
  IPlayerDataView& player = engine::Service<BattleHooks>().PlayerData();
  if (victory) {
    // The finished level is reported, not the one the player moves on to.
    const int finished = player.NowLevelId();
    // A positive addGold replaces the level's coins instead of adding to them: with Coins at 100,
    // an addGold of 300 pays 300 and 0 pays 100.
    int gold = addGold > 0 ? addGold : CurInfoConfig->Coins;
    player.AddGold(gold);
    // Must be read before SetNowLevelId, because it works from the player's current level.
    int next = GetNextLevelId();
    player.SetNowLevelId(next);
    engine::Service<BattleServices>().LastLevelId = next;
    player.TryFlyGold();
    engine::Service<BattleHooks>().Track().FinishLevel(std::to_string(finished));
  } else {
    engine::Service<BattleHooks>().Track().FailLevel(std::to_string(player.NowLevelId()));
  }
  engine::Service<BattleHooks>().Window().ClosePanelBattle();
  engine::Service<BattleHooks>().Flow().BackToMainMenu();
}

// The next level is the next table row, not the id plus one. With rows 10001, 10002 and 10005,
// level 10002 leads to 10005 if a design has that id; otherwise the player stays on 10002.
int LevelServices::GetNextLevelId() {
  int now = engine::Service<BattleHooks>().PlayerData().NowLevelId();
  auto rows = engine::Service<ConfigService>().GetAll<LevelInfoConfig>();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->Id != now) continue;
    if (i + 1 < rows.size()) {
      int next = rows[i + 1]->Id;
      return LevelConfigCategory->CheckLevel(next) ? next : now;
    }
    // On the last row the player stays put, and the event is sent when SetMaxLevelId returns true.
    if (engine::Service<BattleHooks>().PlayerData().SetMaxLevelId(rows[i]->Id)) {
      engine::Log::Info("第一次进入最高关卡  发送事件");
      engine::Service<BattleHooks>().Track().Event("ArriveLastLevel");
    }
    return now;
  }
  return now;
}

int LevelServices::GetCurLevelGoldReward() const {
  // Reads the row of the player's level rather than CurInfoConfig, which can belong to the
  // fallback design.
  auto row =
      engine::Service<ConfigService>().Get<LevelInfoConfig>(engine::Service<BattleHooks>().PlayerData().NowLevelId());
  return row ? row->Coins : 0;
}

}  // namespace siege

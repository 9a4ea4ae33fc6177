#include "src/battle/LevelServices.h"

#include "engine/core/Log.h"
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
  ResourcesService& resources = *ResourcesService::Instance;
  const std::string bundle = ToString(AssetsBundles::Config);
  if (!resources.IsABLoaded(bundle)) resources.LoadBundle(bundle);
  LevelConfigCategory = resources.GetAsset<siege::LevelConfigCategory>("LevelConfigCategory", bundle);
  if (!LevelConfigCategory) throw std::runtime_error("no LevelConfigCategory in bundle Config");
  LevelConfigCategory->Init();
  if (!CurLevelConfigPtr) SetLevelData();
  BackMainServices::Instance().AddDo(
      BackMainPriorityType::OpenSuperReward, [this] { return OnOpenSuperReward(); }, false, BackMainMeg::Unlimited,
      true, false);
}

const LevelConfig& LevelServices::CurLevelConfig() const {
  if (!CurLevelConfigPtr) throw std::logic_error("no level is chosen");
  return *CurLevelConfigPtr;
}

void LevelServices::SetLevelData() {
  int now = BattleHooks::PlayerData().NowLevelId();
  auto row = ConfigService::sharedInstance().Get<LevelInfoConfig>(now);
  if (!row) throw std::out_of_range("no LevelInfoConfig row " + std::to_string(now));
  BattleServices::Instance().SetAIProperty(row->HaveGroup, row->GroupLevel);
  if (DesignOverride) {
    CurLevelConfigPtr = DesignOverride;
    CurInfoConfig = row;
    return;
  }
  CurLevelConfigPtr = &LevelConfigCategory->GetData(row->LevelConfigId);
  CurInfoConfig = ConfigService::sharedInstance().Get<LevelInfoConfig>(CurLevelConfigPtr->LevelId);
}

const LevelConfig& LevelServices::GetLevelData(int levelConfigId) const {
  return LevelConfigCategory->GetData(levelConfigId);
}

void LevelServices::DoStartLevel(bool isResetGame) {
  Victory = false;
  Decided = false;
  // Recorded, or played back, from the generator's state before anything of the battle drew from it.
  if (ReplayPlayer::Instance) {
    ReplayPlayer::Instance->BattleStarting(isResetGame);
  } else {
    ReplayRecorder::Instance().BattleStarting(isResetGame);
  }
  const LevelConfig& level = CurLevelConfig();
  BattleHooks::Track().StartLevel(std::to_string(BattleHooks::PlayerData().NowLevelId()));
  BuildServices::Instance().CreateTower(level);
  BarrierServices::Instance().CreateLevelBarrier(level);
  if (!isResetGame) BuildServices::Instance().CreateMapPlane(level.MyMapPlaneData, true, false);
  PlayerAIServices::Instance().StartCreateAis(level);
  BattleServices::Instance().SetGroupRoleSkinMeg();
  if (ReplayPlayer::Instance) {
    ReplayPlayer::Instance->BattleStarted();
  } else {
    ReplayRecorder::Instance().BattleStarted();
  }
}

void LevelServices::CheckLevelRate() {
  PlayerAIServices& sides = PlayerAIServices::Instance();
  Victory = sides.CheckSelf();
  BattleServices& battle = BattleServices::Instance();
  IBattleWindow& window = BattleHooks::Window();
  if (Victory) {
    if (sides.CheckBattleRate() != GroupType::One || !BuildServices::Instance().CheckAllBuildGroup()) return;
    battle.CloseADEffect();
    GetCanOpenSuperReward();
    Decided = true;
    if (NeedOpenSuperReward) {
      window.OpenGoldReward(1, true);
      NeedOpenSuperReward = false;
    } else {
      window.OpenVictor(true);
    }
    return;
  }
  battle.CloseADEffect();
  GetCanOpenSuperReward();
  Decided = true;
  window.OpenVictor(false);
}

void LevelServices::GetCanOpenSuperReward() {
  NeedOpenSuperReward = false;
  int id = CurLevelConfig().LevelId;
  if (id <= NoSuperRewardUpTo || !BattleHooks::Ads().CanShowSuperReward()) return;
  if (id == AlwaysSuperReward) {
    NeedOpenSuperReward = true;
  } else if (id == LossSuperRewardA || id == LossSuperRewardB) {
    NeedOpenSuperReward = !Victory;
  } else {
    NeedOpenSuperReward = BattleHooks::Ads().TryOpenSuperReward();
  }
}

bool LevelServices::OnOpenSuperReward() {
  if (!NeedOpenSuperReward) return false;
  BattleHooks::Window().OpenGoldReward(1, Victory);
  NeedOpenSuperReward = false;
  return true;
}

void LevelServices::LevelComplete(bool victory, int addGold) {
  IPlayerDataView& player = BattleHooks::PlayerData();
  if (victory) {
    // The finished level is reported, not the one the player moves on to.
    const int finished = player.NowLevelId();
    int gold = addGold > 0 ? addGold : CurInfoConfig->Coins;
    player.AddGold(gold);
    int next = GetNextLevelId();
    player.SetNowLevelId(next);
    BattleServices::Instance().LastLevelId = next;
    player.TryFlyGold();
    BattleHooks::Track().FinishLevel(std::to_string(finished));
  } else {
    BattleHooks::Track().FailLevel(std::to_string(player.NowLevelId()));
  }
  BattleHooks::Window().ClosePanelBattle();
  BattleHooks::Flow().BackToMainMenu();
}

int LevelServices::GetNextLevelId() {
  int now = BattleHooks::PlayerData().NowLevelId();
  auto rows = ConfigService::sharedInstance().GetAll<LevelInfoConfig>();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->Id != now) continue;
    if (i + 1 < rows.size()) {
      int next = rows[i + 1]->Id;
      return LevelConfigCategory->CheckLevel(next) ? next : now;
    }
    if (BattleHooks::PlayerData().SetMaxLevelId(rows[i]->Id)) {
      engine::Log::Info("第一次进入最高关卡  发送事件");
      BattleHooks::Track().Event("ArriveLastLevel");
    }
    return now;
  }
  return now;
}

int LevelServices::GetCurLevelGoldReward() const {
  auto row = ConfigService::sharedInstance().Get<LevelInfoConfig>(BattleHooks::PlayerData().NowLevelId());
  return row ? row->Coins : 0;
}

}  // namespace siege

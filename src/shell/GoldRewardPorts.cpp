/*
 * Connects the gold reward code to the level, player, advertisement and battle services. Each call
 * looks up its service and forwards at once, so nothing is cached and a read shows the state at
 * that moment. The counts and rewards stay with the services, and limits are reported here but not
 * enforced.
 */
#include "src/shell/GoldRewardPorts.h"

#include "engine/core/ServiceSet.h"
#include "src/ads/SDKHelper.h"
#include "src/base/BackMainServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/player/ADDataServices.h"
#include "src/player/GoldServices.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/GameController.h"

#include <utility>

namespace siege {

int GoldRewardPorts::GetCurLevelGoldReward() const { return engine::Service<LevelServices>().GetCurLevelGoldReward(); }

int GoldRewardPorts::GetADGoldValue(bool super) const {
  return engine::Service<GameConfigService>().GetADGoldValue(super);
}

// Joins two services: the current level's gold reward is the input from which the tuning service
// works out the automatic amount, so both must be ready.
int GoldRewardPorts::GetAutoGoldValue() const {
  return engine::Service<GameConfigService>().GetAutoGoldValue(
      engine::Service<LevelServices>().GetCurLevelGoldReward());
}

int GoldRewardPorts::TodayGoldRewardCount() const {
  return engine::Service<PlayerDataServices>().TodayGoldRewardCount.Value();
}

// Passes the value on without comparing it to TodayGoldRewardMaxCount; keeping within the maximum
// is up to the caller.
void GoldRewardPorts::SetTodayGoldRewardCount(int value) {
  engine::Service<PlayerDataServices>().TodayGoldRewardCount.SetValue(value);
}

int GoldRewardPorts::TodayGoldRewardMaxCount() const {
  return engine::Service<PlayerDataServices>().TodayGoldRewardMaxCount;
}

void GoldRewardPorts::AddGold(int amount) { engine::Service<PlayerDataServices>().AddGold(amount); }

bool GoldRewardPorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

bool GoldRewardPorts::CanGetReward() const { return engine::Service<PlayerDataServices>().CanGetReward(); }

int GoldRewardPorts::GetCurTaskGoldRewardNumber() const {
  return engine::Service<PlayerDataServices>().GetCurTaskGoldRewardNumber();
}

int GoldRewardPorts::GetCurAdTaskMaxRate() const { return engine::Service<PlayerDataServices>().GetCurAdTaskMaxRate(); }

// Read from inside the saved ad-task record, not from a separate counter.
int GoldRewardPorts::CurRate() const { return engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate; }

void GoldRewardPorts::ChangeAdTask() { engine::Service<PlayerDataServices>().ChangeAdTask(); }

// Both results come back through the reference parameters, so the caller supplies the two
// variables.
void GoldRewardPorts::GetResidueSuperReward(int& residue, int& max) const {
  engine::Service<ADDataServices>().GetResidueSuperReward(residue, max);
}

void GoldRewardPorts::AddSuperReward(int value) { engine::Service<ADDataServices>().AddSuperReward(value); }

bool GoldRewardPorts::IsHaveAd(const std::string& place) const { return engine::Service<SDKHelper>().IsHaveAd(place); }

// The callback is moved on to the helper and is not called here, so code that must follow the
// advertisement belongs in the callback, not after this call.
void GoldRewardPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  engine::Service<SDKHelper>().ShowAd(place, std::move(done));
}

void GoldRewardPorts::TryFlyGold() { engine::Service<GoldServices>().TryFlyGold(); }

void GoldRewardPorts::OnBackMain() { engine::Service<BackMainServices>().OnBackMain(); }

// Goes through the root object instead of BattleFlow, because the root also asks for a save once
// the battle has been left. The root must exist: it is bound in Awake and unbound in OnDestroy.
void GoldRewardPorts::BackToMainMenu() { engine::RequireService<GameController>().BackToMainMenu(); }

void GoldRewardPorts::GamePause(bool isPause, const std::string& code) {
  engine::Service<BattleServices>().GamePause(isPause, code);
}

// Reads the level service's current flag, the same service that LevelComplete below reports to.
bool GoldRewardPorts::Victory() const { return engine::Service<LevelServices>().Victory; }

void GoldRewardPorts::LevelComplete(bool victory, int addGold) {
  engine::Service<LevelServices>().LevelComplete(victory, addGold);
}

}  // namespace siege

#include "src/shell/GoldRewardPorts.h"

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

int GoldRewardPorts::GetCurLevelGoldReward() const { return LevelServices::Instance().GetCurLevelGoldReward(); }

int GoldRewardPorts::GetADGoldValue(bool super) const { return GameConfigService::Instance().GetADGoldValue(super); }

int GoldRewardPorts::GetAutoGoldValue() const {
  return GameConfigService::Instance().GetAutoGoldValue(LevelServices::Instance().GetCurLevelGoldReward());
}

int GoldRewardPorts::TodayGoldRewardCount() const {
  return PlayerDataServices::Instance().TodayGoldRewardCount.Value();
}

void GoldRewardPorts::SetTodayGoldRewardCount(int value) {
  PlayerDataServices::Instance().TodayGoldRewardCount.SetValue(value);
}

int GoldRewardPorts::TodayGoldRewardMaxCount() const { return PlayerDataServices::Instance().TodayGoldRewardMaxCount; }

void GoldRewardPorts::AddGold(int amount) { PlayerDataServices::Instance().AddGold(amount); }

bool GoldRewardPorts::CheckNewPlayer() const { return PlayerDataServices::Instance().CheckNewPlayer(); }

bool GoldRewardPorts::CanGetReward() const { return PlayerDataServices::Instance().CanGetReward(); }

int GoldRewardPorts::GetCurTaskGoldRewardNumber() const {
  return PlayerDataServices::Instance().GetCurTaskGoldRewardNumber();
}

int GoldRewardPorts::GetCurAdTaskMaxRate() const { return PlayerDataServices::Instance().GetCurAdTaskMaxRate(); }

int GoldRewardPorts::CurRate() const { return PlayerDataServices::Instance().ADTaskSaveData.Value().CurRate; }

void GoldRewardPorts::ChangeAdTask() { PlayerDataServices::Instance().ChangeAdTask(); }

void GoldRewardPorts::GetResidueSuperReward(int& residue, int& max) const {
  ADDataServices::Instance().GetResidueSuperReward(residue, max);
}

void GoldRewardPorts::AddSuperReward(int value) { ADDataServices::Instance().AddSuperReward(value); }

bool GoldRewardPorts::IsHaveAd(const std::string& place) const { return SDKHelper::Instance().IsHaveAd(place); }

void GoldRewardPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  SDKHelper::Instance().ShowAd(place, std::move(done));
}

void GoldRewardPorts::TryFlyGold() { GoldServices::Instance().TryFlyGold(); }

void GoldRewardPorts::OnBackMain() { BackMainServices::Instance().OnBackMain(); }

void GoldRewardPorts::BackToMainMenu() { GameController::Root().BackToMainMenu(); }

void GoldRewardPorts::GamePause(bool isPause, const std::string& code) {
  BattleServices::Instance().GamePause(isPause, code);
}

bool GoldRewardPorts::Victory() const { return LevelServices::Instance().Victory; }

void GoldRewardPorts::LevelComplete(bool victory, int addGold) {
  LevelServices::Instance().LevelComplete(victory, addGold);
}

}  // namespace siege

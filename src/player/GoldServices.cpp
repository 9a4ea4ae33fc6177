/*
 * Offers the automatic gold through the main menu's task queue and passes on requests for the
 * flying-gold animation. GetAutoGold sets a flag and runs the queue. The registered task,
 * ShowAutoGold, then opens the reward window and stores tomorrow's time.
 */
#include "src/player/GoldServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BackMainServices.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"

namespace siege {

GoldServices::GoldServices() {
  InitReadData();
  engine::Service<BackMainServices>().AddDo(
      BackMainPriorityType::ShowAutoGold, [this] { return ShowAutoGold(); }, false, BackMainMeg::Unlimited, true, true);
}

// The record lives in the player data's entry; every access goes through it, so both see one object.
void GoldServices::InitReadData() { engine::Service<PlayerDataServices>().AutoGold.Value(); }

void GoldServices::SetTime() {
  auto& autoGold = engine::Service<PlayerDataServices>().AutoGold;
  autoGold.Mutable().GetAutoGoldTime = static_cast<int>(PlayerBindings::Clock().TomorrowTime());
  autoGold.Save();
}

void GoldServices::GetAutoGold() {
  engine::Log::Info("领取自动金币");
  isShowAutoGold = true;
  engine::Service<BackMainServices>().OnBackMain();
}

bool GoldServices::ShowAutoGold() {
  if (!isShowAutoGold) return false;
  // The current time must be later than the stored one, not equal to it. A refusal here keeps
  // isShowAutoGold set, so a later run of the queue tries again.
  if (engine::Service<PlayerDataServices>().AutoGold.Value().GetAutoGoldTime >=
      PlayerBindings::Clock().ClientNowSeconds()) {
    return false;
  }
  IsFlyGold = true;
  PlayerBindings::Windows().OpenGoldReward(AutoGoldRewardType, false);
  isShowAutoGold = false;
  SetTime();
  return true;
}

void GoldServices::TryFlyGold() {
  IsFlyGold = true;
  IPlayerWindows& windows = PlayerBindings::Windows();
  // With the menu closed, IsFlyGold simply stays set.
  if (windows.IsMainMenuOpen()) windows.ShowFlyItem();
}

}  // namespace siege

// GoldRewardPorts: the gold reward window's view of the game: the level's
// gold and the tuning multipliers, the player's daily counters and
// advertisement task, the super reward, advertisements through the SDK
// facade, the flying gold, the back-to-menu tasks and the level flow.
#pragma once

#include "src/ui/IGoldRewardPorts.h"

namespace siege {

class GoldRewardPorts : public IGoldRewardPorts {
public:
  int GetCurLevelGoldReward() const override;
  int GetADGoldValue(bool super) const override;
  int GetAutoGoldValue() const override;

  int TodayGoldRewardCount() const override;
  void SetTodayGoldRewardCount(int value) override;
  int TodayGoldRewardMaxCount() const override;
  void AddGold(int amount) override;
  bool CheckNewPlayer() const override;

  bool CanGetReward() const override;
  int GetCurTaskGoldRewardNumber() const override;
  int GetCurAdTaskMaxRate() const override;
  int CurRate() const override;
  void ChangeAdTask() override;

  void GetResidueSuperReward(int& residue, int& max) const override;
  void AddSuperReward(int value) override;

  bool IsHaveAd(const std::string& place) const override;
  void ShowAd(const std::string& place, std::function<void(bool)> done) override;

  void TryFlyGold() override;
  void OnBackMain() override;
  void BackToMainMenu() override;
  void GamePause(bool isPause, const std::string& code) override;
  bool Victory() const override;
  void LevelComplete(bool victory, int addGold) override;
};

}  // namespace siege

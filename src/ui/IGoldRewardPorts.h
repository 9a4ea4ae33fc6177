// IGoldRewardPorts: what the gold reward window reads and asks of the
// services outside the UI: the level's gold and the tuning multipliers, the
// daily counters, the advertisement task, the super reward, advertisements,
// the flying gold, the back-to-menu tasks and the end of a level. The
// defaults stand for a level without gold and without advertisements.
#pragma once

#include <functional>
#include <string>

namespace siege {

class IGoldRewardPorts {
public:
  virtual ~IGoldRewardPorts() = default;

  virtual int GetCurLevelGoldReward() const { return 0; }
  // GoldValue (false) or SuperGoldValue (true) of the tuning data.
  virtual int GetADGoldValue(bool /*super*/) const { return 1; }
  virtual int GetAutoGoldValue() const { return 0; }

  virtual int TodayGoldRewardCount() const { return 0; }
  virtual void SetTodayGoldRewardCount(int /*value*/) {}
  virtual int TodayGoldRewardMaxCount() const { return 0; }
  virtual void AddGold(int /*amount*/) {}
  virtual bool CheckNewPlayer() const { return false; }

  virtual bool CanGetReward() const { return false; }
  virtual int GetCurTaskGoldRewardNumber() const { return 0; }
  virtual int GetCurAdTaskMaxRate() const { return 0; }
  virtual int CurRate() const { return 0; }
  virtual void ChangeAdTask() {}

  virtual void GetResidueSuperReward(int& residue, int& max) const { residue = max = 0; }
  virtual void AddSuperReward(int /*value*/) {}

  virtual bool IsHaveAd(const std::string& /*place*/) const { return false; }
  virtual void ShowAd(const std::string& /*place*/, std::function<void(bool)> /*done*/) {}

  virtual void TryFlyGold() {}
  virtual void OnBackMain() {}
  virtual void BackToMainMenu() {}
  virtual void GamePause(bool /*isPause*/, const std::string& /*code*/) {}
  // Whether the level just played was won (LevelServices.Victory).
  virtual bool Victory() const { return false; }
  virtual void LevelComplete(bool /*victory*/, int /*addGold*/) {}
};

}  // namespace siege

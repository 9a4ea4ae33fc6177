// BattleDialogPorts: the battle dialogs' view of the game: the level row from
// the level flow, pauses and restarts from the battle session, the way back
// to the menu through the root object, gold from the player data and
// advertisements through the SDK facade.
#pragma once

#include "src/ui/IBattleDialogPorts.h"

namespace siege {

class BattleDialogPorts : public IBattleDialogPorts {
public:
  static constexpr float FireworkScale = 50.0f;

  int LevelIndex() const override;
  int Coins() const override;
  std::vector<int> LostTips() const override;
  float ReviveStrengthRate() const override;
  int NowLevelId() const override;

  void GamePause(bool isPause, const std::string& code) override;
  void ResetGame() override;
  void SetInGamePlayAD(bool value) override;
  void LevelComplete(bool victory, int addGold) override;
  void BackToMainMenu() override;

  void AddGold(int amount) override;
  bool CheckNewPlayer() const override;
  void TrackFailLevel(const std::string& levelId) override;

  bool IsHaveAd(const std::string& place) const override;
  void ShowAd(const std::string& place, std::function<void(bool)> done) override;

  bool CanWatchReplay() const override;
  void WatchReplay() override;

  engine::Object* TakeFirework() override;
  void ReturnFirework(engine::Object* firework) override;
};

}  // namespace siege

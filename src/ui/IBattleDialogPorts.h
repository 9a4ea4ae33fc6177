// IBattleDialogPorts: what the battle's dialogs (the result window, the pause
// window and the best-grade window) read and ask of the services outside the
// UI: the level row being played, the battle's pause codes, restarts, the way
// back to the menu, gold and advertisements. The defaults stand for a level
// with no reward and no advertisement, so the windows run in tests alone.
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace siege {

class IBattleDialogPorts {
public:
  virtual ~IBattleDialogPorts() = default;

  // The level being played (the level flow's current row).
  virtual int LevelIndex() const { return 1; }
  virtual int Coins() const { return 0; }
  // LostTips of the level being played, the same row as LevelIndex.
  virtual std::vector<int> LostTips() const { return {}; }
  // The strength factor a revival gives the player's towers (1 = none).
  virtual float ReviveStrengthRate() const { return 1.0f; }
  virtual int NowLevelId() const { return 0; }

  virtual void GamePause(bool /*isPause*/, const std::string& /*code*/) {}
  virtual void ResetGame() {}
  virtual void SetInGamePlayAD(bool /*value*/) {}
  virtual void LevelComplete(bool /*victory*/, int /*addGold*/) {}
  virtual void BackToMainMenu() {}

  virtual void AddGold(int /*amount*/) {}
  virtual bool CheckNewPlayer() const { return false; }
  virtual void TrackFailLevel(const std::string& /*levelId*/) {}

  virtual bool IsHaveAd(const std::string& /*place*/) const { return false; }
  virtual void ShowAd(const std::string& /*place*/, std::function<void(bool)> done) {
    if (done) done(false);
  }

  // The battle just decided can be watched again (its replay was kept), and opens it.
  virtual bool CanWatchReplay() const { return false; }
  virtual void WatchReplay() {}

  // The victory firework, scaled and playing, or null; handed back when the window hides it.
  virtual engine::Object* TakeFirework() { return nullptr; }
  virtual void ReturnFirework(engine::Object* /*firework*/) {}
};

}  // namespace siege

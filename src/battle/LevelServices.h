// LevelServices: the level flow. It chooses the level and the opponents'
// strength, starts it when the camera arrives, checks after every side change
// whether the player has won or lost and opens the matching window, pays the
// gold, moves the player on and returns to the main menu.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/LevelConfigCategory.h"

#include <memory>

namespace siege {

class LevelInfoConfig;

class LevelServices {
public:
  LevelServices();

  std::shared_ptr<siege::LevelConfigCategory> LevelConfigCategory;
  const LevelConfig* CurLevelConfigPtr = nullptr;
  std::shared_ptr<LevelInfoConfig> CurInfoConfig;
  bool Victory = false;
  bool NeedOpenSuperReward = false;
  int CloudSaveLevel = 10001;
  // Set when a result window was opened for the running battle (the autoplay reads it).
  bool Decided = false;
  // A design outside the campaign that SetLevelData plays instead of the table's, with the
  // table row of NowLevelId kept for rewards (the level checker's preset arena); null: none.
  const LevelConfig* DesignOverride = nullptr;

  const LevelConfig& CurLevelConfig() const;
  void SetLevelData();
  void DoStartLevel(bool isResetGame);
  void CheckLevelRate();
  void LevelComplete(bool victory, int addGold);
  int GetNextLevelId();
  void GetCanOpenSuperReward();
  bool OnOpenSuperReward();
  int GetCurLevelGoldReward() const;
  int GetLoginFBGoldReward() const { return LoginRewardFactor * GetCurLevelGoldReward(); }

  // Designs up to this id never offer the super reward; 10005 always does; 10006 and 10008 after a loss.
  static constexpr int NoSuperRewardUpTo = 10004;
  static constexpr int AlwaysSuperReward = 10005;
  static constexpr int LossSuperRewardA = 10006;
  static constexpr int LossSuperRewardB = 10008;
  static constexpr int LoginRewardFactor = 10;
};

}  // namespace siege

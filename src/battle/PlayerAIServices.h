// PlayerAIServices: the sides of the running battle (the player's first,
// then the level's opponents), ticked twice a second while the battle runs;
// sums each side's soldiers and tells the level flow who still owns towers.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/LevelConfig.h"
#include "src/battle/PlayerAI.h"

#include <map>
#include <memory>
#include <vector>

namespace siege {

class PlayerAIServices {
public:
  static constexpr float UpdateTime = 0.5f;
  // The soldier property table holds this many rows beyond the highest level that can be bought.
  static constexpr int ExtraPropertyRows = 30;

  float _tempTime = 0.0f;
  PlayerAI* Player = nullptr;
  int SoldierMaxLevel = 0;

  void InitData();
  void StartCreateAis(const LevelConfig& level);
  void Update();
  std::map<GroupType, float> GetGroupsPoints(int& total);
  bool CheckSelf() const;
  GroupType CheckBattleRate() const;
  void Recycle();

  const std::vector<std::unique_ptr<PlayerAI>>& PlayerAis() const { return _playerAis; }

private:
  std::vector<std::unique_ptr<PlayerAI>> _playerAis;
  std::map<GroupType, float> _groupPoints;
};

}  // namespace siege

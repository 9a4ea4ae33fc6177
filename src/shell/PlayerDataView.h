// PlayerDataView: the battle's view of the player data, answered by the
// player-data and gold services: the level to play, the highest level, the
// combined soldier levels, vibration, gold and the map skin in use.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class PlayerDataView : public IPlayerDataView {
public:
  int NowLevelId() const override;
  void SetNowLevelId(int id) override;
  bool SetMaxLevelId(int id) override;
  int GetRoleCombineLevel(RoleType kind) const override;
  bool IsShake() const override;
  // Adds to the save's gold and tells the gold displays to refresh.
  void AddGold(int value) override;
  int Gold() const override;
  int GetUseSkin(SkinType slot) const override;
  void TryFlyGold() override;
};

}  // namespace siege

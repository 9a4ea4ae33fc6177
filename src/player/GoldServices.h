// GoldServices: the daily automatic gold (marked at the day roll-over, shown
// by the main menu's task queue once its time has come) and the request for
// the flying-gold animation. The balance itself is PlayerDataServices' Gold.
#pragma once

#include "engine/core/ServiceSet.h"

namespace siege {

class GoldServices {
public:
  // The gold reward window's automatic-gold state.
  static constexpr int AutoGoldRewardType = 2;

  // A flying-gold animation is wanted the next time the main menu can show it.
  bool IsFlyGold = false;

  void InitReadData();
  void GetAutoGold();
  void TryFlyGold();
  // The main-menu task: opens the automatic-gold window once the stored time has passed.
  bool ShowAutoGold();
  bool IsShowAutoGold() const { return isShowAutoGold; }

private:
  friend class engine::ServiceSet;
  GoldServices();

  void SetTime();

  bool isShowAutoGold = false;
};

}  // namespace siege

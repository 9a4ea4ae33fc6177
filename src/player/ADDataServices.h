// ADDataServices: the limits of the super reward, the larger gold offer after
// a level: a daily maximum and a random chance. The level flow asks it; the
// reward window counts each one taken.
#pragma once

#include "engine/core/ServiceSet.h"

namespace siege {

class ADDataServices {
public:
  void GetResidueSuperReward(int& residue, int& max);
  void ResetSuperReward();
  bool CanShowSuperReward();
  // False at the daily maximum (without drawing); otherwise a draw of 1..100 below the chance value.
  bool TryOpenSuperReward();
  void AddSuperReward(int value);

private:
  friend class engine::ServiceSet;
  ADDataServices();

  int openSuperRewardCount = 0;
  int openSuperRewardRate = 0;
};

}  // namespace siege

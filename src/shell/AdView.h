// AdView: the battle's view of the super reward's limits, answered by the
// advertisement data service (today's count and the random chance).
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class AdView : public IAdView {
public:
  bool CanShowSuperReward() const override;
  bool TryOpenSuperReward() const override;
};

}  // namespace siege

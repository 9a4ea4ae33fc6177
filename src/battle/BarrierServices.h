// BarrierServices: places a level's barriers (collider models on layer 12
// under "[Barrier]") when it starts and destroys them all when the battle is
// left or restarted. The cover test of a drag meets them.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/LevelConfig.h"

namespace siege {

class BarrierServices {
public:
  void CreateLevelBarrier(const LevelConfig& levelConfig);
  void CreatBarrier(const BarrierData& data);
  void ClearAllBarrier();
};

}  // namespace siege

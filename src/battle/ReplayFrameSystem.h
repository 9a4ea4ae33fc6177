// ReplayFrameSystem: the end of each frame for replays, after the windows
// have taken the frame's touches: the recorder closes the frame it records and
// a playback plays the touches that came at that point and moves on a frame.
#pragma once

#include "engine/core/World.h"

namespace siege {

class ReplayFrameSystem : public engine::WorldSystem {
public:
  void LateFrame(float dt, float unscaledDt) override;
  static ReplayFrameSystem& Ensure(engine::World& world);
};

}  // namespace siege

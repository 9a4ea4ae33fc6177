// AudioSystem: the world's audio upkeep: once a frame it runs the
// output-less device's mixer for the frame's real time, so sounds advance
// and finish on time when there is no sound card. Added by the first source.
#pragma once

#include "engine/core/World.h"

namespace engine {

class AudioSystem : public WorldSystem {
public:
  static AudioSystem& Of(World& world);
  void LateFrame(float dt, float unscaledDt) override;
};

}  // namespace engine

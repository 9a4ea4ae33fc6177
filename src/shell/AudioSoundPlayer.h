// AudioSoundPlayer: the battle's sounds (by sound table id) played as 2-D
// sounds through AudioServices, with its mute setting and its limit on
// copies of one sound.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class AudioSoundPlayer : public ISoundPlayer {
public:
  void PlaySound(int soundId) override;
};

}  // namespace siege

/*
 * Plays a battle sound by passing its id to AudioServices as 2-D.
 */
#include "src/shell/AudioSoundPlayer.h"

#include "engine/core/ServiceSet.h"
#include "src/audio/AudioServices.h"

namespace siege {

void AudioSoundPlayer::PlaySound(int soundId) { engine::Service<AudioServices>().Play2DSound(soundId); }

}  // namespace siege

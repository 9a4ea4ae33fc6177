#include "src/shell/AudioSoundPlayer.h"

#include "src/audio/AudioServices.h"

namespace siege {

void AudioSoundPlayer::PlaySound(int soundId) { AudioServices::Instance().Play2DSound(soundId); }

}  // namespace siege

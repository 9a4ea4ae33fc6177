#include "src/shell/AdAudio.h"

#include "src/audio/AudioServices.h"

namespace siege {

void AdAudio::MuteAllAudioSource(bool mute) { AudioServices::Instance().MuteAllAudioSource(mute); }

}  // namespace siege

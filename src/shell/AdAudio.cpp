#include "src/shell/AdAudio.h"

#include "src/resources/AudioServices.h"

namespace siege {

void AdAudio::MuteAllAudioSource(bool mute) { AudioServices::Instance().MuteAllAudioSource(mute); }

}  // namespace siege

/*
 * Forwards the mute switch to AudioServices, looked up again at each call.
 */
#include "src/shell/AdAudio.h"

#include "engine/core/ServiceSet.h"
#include "src/audio/AudioServices.h"

namespace siege {

void AdAudio::MuteAllAudioSource(bool mute) { engine::Service<AudioServices>().MuteAllAudioSource(mute); }

}  // namespace siege

// AdAudio: the advertising code's switch that silences every playing sound
// while an advertisement shows, over the audio service.
#pragma once

#include "src/ads/IAdAudio.h"

namespace siege {

class AdAudio : public IAdAudio {
public:
  void MuteAllAudioSource(bool mute) override;
};

}  // namespace siege

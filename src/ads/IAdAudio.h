// IAdAudio: the audio service's switch that silences every playing sound
// before an advertisement. The audio service provides it.
#pragma once

namespace siege {

class IAdAudio {
public:
  virtual ~IAdAudio() = default;
  virtual void MuteAllAudioSource(bool mute) = 0;
};

}  // namespace siege

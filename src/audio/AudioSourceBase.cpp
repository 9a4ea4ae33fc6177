/*
 * Starts a record's clip on one emitter and, polled through Check, runs the record's completion
 * once enough of the clip has played.
 */
#include "src/audio/AudioSourceBase.h"

#include "engine/core/ServiceSet.h"
#include "src/audio/SoundServices.h"

namespace siege {

bool AudioSourceBase::PlaySound(const std::shared_ptr<SoundData>& data, bool allowSpatial) {
  if (soundData && soundData != data) engine::Service<SoundServices>().PushSoundData(soundData);
  soundData = data;
  auto clip = engine::Service<SoundServices>().TryGetAudioClip(data->Config->ABName + "@" + data->Config->ClipName);
  if (!clip) {
    // Copied out first, because the completion returns the record to the pool, which clears
    // Complete while it is still running.
    if (auto complete = data->Complete) complete();
    return false;
  }
  length = clip->Length();
  // A position left from an earlier play would make Check take the new start for a wrap.
  currentTime = -1.0f;
  AudioSource->clip = clip;
  AudioSource->SetSpatialBlend(allowSpatial ? static_cast<float>(data->Config->SpatialBlend) : 0.0f);
  AudioSource->Play();
  return true;
}

void AudioSourceBase::Check() {
  if (!soundData || !soundData->Config) return;
  const engine::AudioSource::Playback now = AudioSource->Poll();
  const float t = now.Seconds;
  float played;
  // A source that stopped by itself (clip over, or no device to play on) is through, whatever its position says.
  const bool over = !now.Playing && !now.Paused;
  if (!over && t >= currentTime) {
    currentTime = t;
    played = length > 0.0f ? t / length : 1.0f;
  } else {
    currentTime = length;
    played = 1.0f;
  }
  // For a 2 second clip with Duration 0.5 this holds from second 1.
  if (soundData->Config->Duration <= played) {
    if (auto complete = soundData->Complete) complete();
  }
}

}  // namespace siege

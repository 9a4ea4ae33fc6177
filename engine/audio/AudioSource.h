// AudioSource: one sound emitter on an object: clip, play, stop, pause, mute,
// volume, play position, spatial blend (0 flat, 1 placed at the object).
// With no device at all it plays nothing and reports finished at once.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioSource : public ClonableComponent<AudioSource> {
public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;
  // The state and position in one look: each query takes the device's lock.
  struct Playback {
    bool Playing = false;
    bool Paused = false;
    float Seconds = 0.0f;
  };
  Playback Poll() const;
  void SetTime(float seconds);

  bool Muted() const { return muted; }
  void SetMute(bool value);
  float Volume() const { return gain; }
  void SetVolume(float value);
  float SpatialBlend() const { return blend; }
  void SetSpatialBlend(float value);

  void OnEnable() override;
  void LateUpdate(float dt) override;
  void OnDestroy() override;

private:
  unsigned int Source();
  void ApplyGain();
  void Release();
  unsigned int source = 0;
  int sourceGeneration = -1;
  bool muted = false;
  float gain = 1.0f;
  float blend = 0.0f;
};

}  // namespace engine

// AudioSourceBase: one pooled sound emitter: its "Sound" object under the
// sound container with the engine's audio source, the play record it holds,
// the clip length and the last play position seen. AudioServices drives it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "src/audio/SoundData.h"

#include <memory>

namespace siege {

class AudioSourceBase {
public:
  AudioSourceBase(engine::Object* go, engine::AudioSource* source) : GO(go), AudioSource(source) {}

  engine::Object* GO;
  engine::AudioSource* AudioSource;
  std::shared_ptr<SoundData> soundData;
  float length = 0.0f;
  float currentTime = -1.0f;

  // Starts the record's clip; without a clip runs its completion and reports false.
  bool PlaySound(const std::shared_ptr<SoundData>& data, bool allowSpatial);
  // The per-frame check: runs the record's completion once the played part reaches its Duration.
  void Check();
};

}  // namespace siege

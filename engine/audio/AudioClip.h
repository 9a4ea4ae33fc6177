// AudioClip: decoded sound samples (WAV or OGG through libsndfile) and, when
// a device is open, their OpenAL buffer. Bundles ship clips as "clip" assets;
// a clip with no samples counts as empty.
#pragma once

#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Asset {
public:
  ~AudioClip() override;

  // Throws DataError naming the file when it cannot be decoded.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                std::string clipName = "");
  static void RegisterAssetType();

  float Length() const;
  int Frequency() const { return rate; }
  int Channels() const { return channelCount; }
  size_t Samples() const { return pcm.size() / static_cast<size_t>(channelCount > 0 ? channelCount : 1); }
  bool Empty() const { return pcm.empty(); }
  const std::vector<int16_t>& Pcm() const { return pcm; }
  // The AL buffer, made on first request; 0 without a device.
  unsigned int Buffer();

private:
  std::vector<int16_t> pcm;
  int channelCount = 1;
  int rate = 44100;
  unsigned int buffer = 0;
  int bufferGeneration = -1;
};

}  // namespace engine

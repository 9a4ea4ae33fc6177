/*
 * Decodes a whole sound file into memory and gives it to OpenAL only when a buffer is first asked
 * for. Load and the registered "clip" loader both end in FromSamples, which makes no AL calls, so
 * clips can be loaded before a device is open. The samples stay in memory after the upload, so
 * Buffer can make a new AL buffer when the device has been reopened and its generation has
 * changed.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/DataError.h"

#include <AL/al.h>

namespace engine {

AudioClip::~AudioClip() {
  // A name from an older generation went with its device, and the same number may now belong to
  // another buffer, so it is not deleted.
  if (buffer != 0 && AudioDevice::HasContext() && bufferGeneration == AudioDevice::Generation()) {
    alDeleteBuffers(1, &buffer);
  }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto decoder = AudioDecoder::Open(path);
  // The frame count comes from the file's header: it is checked before the buffer is made.
  constexpr int64_t MaxFrames = int64_t{48000} * 600;
  // The cap is 28,800,000 frames, ten minutes at 48 kHz. In stereo that is already about 115 MB of
  // samples.
  if (decoder->Frames() > MaxFrames) throw DataError(path, 0, "", "a sound of at most ten minutes");
  const auto channels = static_cast<size_t>(decoder->Channels());
  std::vector<int16_t> samples(static_cast<size_t>(decoder->Frames()) * channels);
  const int64_t read = decoder->Read(samples.data(), decoder->Frames());
  // The header may promise more frames than the decoder delivers; trimming keeps a tail of zeros
  // out of the clip.
  samples.resize(static_cast<size_t>(read) * channels);
  return FromSamples(std::move(samples), decoder->Channels(), decoder->Frequency(), path);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  std::string clipName) {
  auto clip = std::make_shared<AudioClip>();
  clip->pcm = std::move(samples);
  clip->channelCount = channels;
  clip->rate = frequency;
  clip->name = std::move(clipName);
  return clip;
}

void AudioClip::RegisterAssetType() {
  AssetLoaders::Register("clip", [](const AssetEntry& entry) -> std::shared_ptr<Asset> {
    if (!entry.Json.contains("file") || !entry.Json["file"].is_string()) {
      throw DataError(entry.ManifestPath, entry.Index, entry.Key, "a clip entry with a \"file\"");
    }
    auto clip = Load(entry.FilePath(entry.Json["file"].get<std::string>()));
    // Replaces the file path, which Load used as the name, with the manifest key.
    clip->name = entry.Key;
    return clip;
  });
}

// Samples() counts per channel: 88,200 stereo values at 44,100 Hz are 44,100 samples, or one
// second.
float AudioClip::Length() const { return rate > 0 ? static_cast<float>(Samples()) / static_cast<float>(rate) : 0.0f; }

unsigned int AudioClip::Buffer() {
  if (!AudioDevice::HasContext() || pcm.empty()) return 0;
  // The initial -1 matches no generation, so the first request goes on to make the buffer.
  if (bufferGeneration == AudioDevice::Generation()) return buffer;
  bufferGeneration = AudioDevice::Generation();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channelCount == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
  return buffer;
}

}  // namespace engine

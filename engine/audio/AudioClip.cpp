#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/DataError.h"

#include <AL/al.h>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#else
#include <sndfile.h>
#endif

#include <algorithm>
#include <cstring>

namespace engine {

AudioClip::~AudioClip() {
  if (buffer != 0 && AudioDevice::HasContext() && bufferGeneration == AudioDevice::Generation()) {
    alDeleteBuffers(1, &buffer);
  }
}

#ifdef __EMSCRIPTEN__
// The browser build has no libsndfile: its clips are WAV files, decoded by SDL.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  SDL_AudioSpec spec{};
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &spec, &bytes, &length) == nullptr) {
    throw DataError(path, 0, "", std::string("a readable WAV file: ") + SDL_GetError());
  }
  if (spec.channels < 1 || spec.channels > 2 || spec.freq <= 0) {
    SDL_FreeWAV(bytes);
    throw DataError(path, 0, "", "mono or stereo sound");
  }
  SDL_AudioCVT convert{};
  const int needed =
      SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq);
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(convert.len_mult, 1)));
  std::copy(bytes, bytes + length, buffer.begin());
  SDL_FreeWAV(bytes);
  size_t converted = length;
  if (needed > 0) {
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) throw DataError(path, 0, "", "16-bit PCM sound");
    converted = static_cast<size_t>(convert.len_cvt);
  }
  std::vector<int16_t> samples(converted / sizeof(int16_t));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
  return FromSamples(std::move(samples), spec.channels, spec.freq, path);
}
#else
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw DataError(path, 0, "", std::string("a readable WAV or OGG file: ") + sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    sf_close(file);
    throw DataError(path, 0, "", "mono or stereo sound");
  }
  // The frame count comes from the file's header: it is checked before the buffer is made.
  constexpr sf_count_t MaxFrames = sf_count_t{48000} * 600;
  if (info.frames < 0 || info.frames > MaxFrames) {
    sf_close(file);
    throw DataError(path, 0, "", "a sound of at most ten minutes");
  }
  std::vector<int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
  sf_close(file);
  samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  return FromSamples(std::move(samples), info.channels, info.samplerate, path);
}
#endif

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
    clip->name = entry.Key;
    return clip;
  });
}

float AudioClip::length() const { return rate > 0 ? static_cast<float>(samples()) / static_cast<float>(rate) : 0.0f; }

unsigned int AudioClip::Buffer() {
  if (!AudioDevice::HasContext() || pcm.empty()) return 0;
  if (bufferGeneration == AudioDevice::Generation()) return buffer;
  bufferGeneration = AudioDevice::Generation();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channelCount == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
  return buffer;
}

}  // namespace engine

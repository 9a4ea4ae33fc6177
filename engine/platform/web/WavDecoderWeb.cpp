// The browser build's sound decoder: there is no libsndfile, so the OGG music
// streams through stb_vorbis (VorbisDecoder) and WAV files are read whole
// through SDL and converted to 16-bit PCM.
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/DataError.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Samples are interleaved, so a frame number times channelCount is an index into pcm.
// AudioDecoder::Open passes one or two channels, which keeps the division in Frames() defined.
class WavDecoder : public AudioDecoder {
public:
  WavDecoder(std::vector<int16_t> samples, int channels, int frequency)
      : pcm(std::move(samples)), channelCount(channels), rate(frequency) {}

  int Channels() const override { return channelCount; }
  int Frequency() const override { return rate; }
  int64_t Frames() const override { return static_cast<int64_t>(pcm.size()) / channelCount; }
  int64_t Read(int16_t* out, int64_t frames) override {
    // Clamps to the frames left: at position 900 of 1000, a request for 256 reads 100. At the end,
    // or for a negative request, the count is 0.
    const int64_t count = std::clamp<int64_t>(Frames() - position, 0, std::max<int64_t>(frames, 0));
    std::memcpy(out, pcm.data() + position * channelCount, static_cast<size_t>(count * channelCount) * sizeof(int16_t));
    position += count;
    return count;
  }
  bool Seek(int64_t frame) override {
    // Frame Frames() itself is accepted, and the next Read then returns 0. A refused seek leaves
    // the position alone.
    if (frame < 0 || frame > Frames()) return false;
    position = frame;
    return true;
  }

private:
  std::vector<int16_t> pcm;
  int channelCount;
  int rate;
  int64_t position = 0;
};

// SDL hands out the file's own sample format; everything becomes signed 16-bit at the file's rate.
std::vector<int16_t> ToPcm16(const std::string& path, const SDL_AudioSpec& layout, const Uint8* bytes, Uint32 length) {
  SDL_AudioCVT convert{};
  // Channels and rate are the same on both sides, so only the sample format changes. SDL answers 0
  // when the data already fits, and a negative number on failure.
  const int needed = SDL_BuildAudioCVT(&convert, layout.format, layout.channels, layout.freq, AUDIO_S16SYS,
                                       layout.channels, layout.freq);
  if (needed < 0) throw DataError(path, 0, "", std::string("16-bit PCM sound: ") + SDL_GetError());
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(convert.len_mult, 1)));
  std::copy(bytes, bytes + length, buffer.begin());
  size_t converted = length;
  if (needed > 0) {
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) throw DataError(path, 0, "", "16-bit PCM sound");
    // The converted size differs from the input's: 1000 bytes of 8-bit sound end as 2000.
    converted = static_cast<size_t>(convert.len_cvt);
  }
  std::vector<int16_t> samples(converted / sizeof(int16_t));
  std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
  return samples;
}

}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path) {
  if (VorbisDecoder::IsOgg(path)) return VorbisDecoder::OpenFile(path);
  SDL_AudioSpec layout{};
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &layout, &bytes, &length) == nullptr) {
    throw DataError(path, 0, "", std::string("a readable WAV file: ") + SDL_GetError());
  }
  if (layout.channels < 1 || layout.channels > 2 || layout.freq <= 0) {
    SDL_FreeWAV(bytes);
    throw DataError(path, 0, "", "mono or stereo sound");
  }
  std::vector<int16_t> samples;
  // SDL allocated the bytes, so they are released on the throwing path as well; ToPcm16 returns
  // its own copy.
  try {
    samples = ToPcm16(path, layout, bytes, length);
  } catch (...) {
    SDL_FreeWAV(bytes);
    throw;
  }
  SDL_FreeWAV(bytes);
  return std::make_unique<WavDecoder>(std::move(samples), layout.channels, layout.freq);
}

}  // namespace engine

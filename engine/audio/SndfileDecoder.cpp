/*
 * Opens a sound file through libsndfile, accepts only mono or stereo, and wraps the handle in a
 * decoder that reads 16-bit frames and closes the handle when destroyed.
 */
#include "engine/audio/SndfileDecoder.h"

#include "engine/core/DataError.h"

#include <sndfile.h>

namespace engine {

std::unique_ptr<AudioDecoder> AudioDecoder::Open(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw DataError(path, 0, "", std::string("a readable WAV or OGG file: ") + sf_strerror(nullptr));
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
    // No decoder owns the handle yet, so it must be closed before the throw.
    sf_close(file);
    throw DataError(path, 0, "", "mono or stereo sound");
  }
  return std::make_unique<SndfileDecoder>(file, info.channels, info.samplerate, info.frames);
}

SndfileDecoder::SndfileDecoder(sf_private_tag* handle, int channels, int frequency, int64_t frames)
    : file(handle), channelCount(channels), rate(frequency), frameCount(frames) {}

SndfileDecoder::~SndfileDecoder() { sf_close(file); }

int64_t SndfileDecoder::Read(int16_t* out, int64_t frames) {
  if (frames <= 0) return 0;
  // Counts are in frames, one sample per channel, so out needs room for frames times channels:
  // 8192 stereo frames fill 16384 values.
  const sf_count_t read = sf_readf_short(file, out, frames);
  return read > 0 ? read : 0;
}

bool SndfileDecoder::Seek(int64_t frame) { return sf_seek(file, frame, SEEK_SET) == frame; }

}  // namespace engine

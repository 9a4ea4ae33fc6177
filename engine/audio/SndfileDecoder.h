// SndfileDecoder: the desktop AudioDecoder, WAV and OGG Vorbis through
// libsndfile. A platform without libsndfile builds its own decoder's
// AudioDecoder::Open in place of this file.
#pragma once

#include "engine/audio/AudioDecoder.h"

struct sf_private_tag;

namespace engine {

class SndfileDecoder : public AudioDecoder {
public:
  SndfileDecoder(sf_private_tag* file, int channels, int frequency, int64_t frames);
  ~SndfileDecoder() override;
  SndfileDecoder(const SndfileDecoder&) = delete;
  SndfileDecoder& operator=(const SndfileDecoder&) = delete;

  int Channels() const override { return channelCount; }
  int Frequency() const override { return rate; }
  int64_t Frames() const override { return frameCount; }
  int64_t Read(int16_t* out, int64_t frames) override;
  bool Seek(int64_t frame) override;

private:
  sf_private_tag* file;
  int channelCount;
  int rate;
  int64_t frameCount;
};

}  // namespace engine

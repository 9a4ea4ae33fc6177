// VorbisDecoder: an AudioDecoder for OGG Vorbis files over stb_vorbis, read a
// packet at a time from the file, so music streams without being held whole.
// The browser build decodes its music with it (it has no libsndfile).
#pragma once

#include "engine/audio/AudioDecoder.h"

struct stb_vorbis;

namespace engine {

class VorbisDecoder : public AudioDecoder {
public:
  // Whether the file starts like an OGG stream; false for a missing file.
  static bool IsOgg(const std::string& path);
  // Throws DataError naming the file when it is not a readable mono or stereo Vorbis stream.
  static std::unique_ptr<VorbisDecoder> OpenFile(const std::string& path);

  VorbisDecoder(stb_vorbis* stream, int channels, int frequency, int64_t frames);
  ~VorbisDecoder() override;
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  int Channels() const override { return channelCount; }
  int Frequency() const override { return rate; }
  int64_t Frames() const override { return frameCount; }
  int64_t Read(int16_t* out, int64_t frames) override;
  bool Seek(int64_t frame) override;

private:
  stb_vorbis* stream;
  int channelCount;
  int rate;
  int64_t frameCount;
};

}  // namespace engine

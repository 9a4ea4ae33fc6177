// AudioDecoder: reads 16-bit PCM frames from a sound file, from the start or
// from any frame. Clips decode whole through it; music streams through it a
// buffer at a time. The one implementation per platform lives behind Open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioDecoder {
public:
  virtual ~AudioDecoder() = default;

  // Throws DataError naming the file when it cannot be read or is not mono or stereo.
  static std::unique_ptr<AudioDecoder> Open(const std::string& path);

  virtual int Channels() const = 0;
  virtual int Frequency() const = 0;
  // Frames in the whole file as its header says.
  virtual int64_t Frames() const = 0;
  // Reads up to `frames` interleaved frames into `out`; returns how many were read (0 at the end).
  virtual int64_t Read(int16_t* out, int64_t frames) = 0;
  // Moves to frame `frame` from the start; false when the file cannot seek there.
  virtual bool Seek(int64_t frame) = 0;
};

}  // namespace engine

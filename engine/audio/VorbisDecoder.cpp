/*
 * Decodes OGG Vorbis files to interleaved 16-bit samples through stb_vorbis. OpenFile reads the
 * format and length, then passes the stream to a decoder, which owns it and closes it when
 * destroyed. Read and Seek share the stream's position, so a read goes on from where the last read
 * or seek left off.
 */
#include "engine/audio/VorbisDecoder.h"

#include "engine/core/DataError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

// The implementation is compiled once: Debian's stb library on the desktop, StbImplementation.cpp in the browser.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

bool VorbisDecoder::IsOgg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char magic[4] = {};
  // A file shorter than four bytes fails the size test first, so a partly filled magic is never
  // compared.
  const bool ogg = std::fread(magic, 1, sizeof(magic), file) == sizeof(magic) && std::memcmp(magic, "OggS", 4) == 0;
  std::fclose(file);
  return ogg;
}

std::unique_ptr<VorbisDecoder> VorbisDecoder::OpenFile(const std::string& path) {
  int error = 0;
  stb_vorbis* stream = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (stream == nullptr) {
    throw DataError(path, 0, "", "a readable OGG Vorbis file (stb_vorbis error " + std::to_string(error) + ")");
  }
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  const unsigned int frames = stb_vorbis_stream_length_in_samples(stream);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 ||
      info.sample_rate > static_cast<unsigned int>(std::numeric_limits<int>::max())) {
    // The decoder that would close the stream does not exist yet.
    stb_vorbis_close(stream);
    throw DataError(path, 0, "", "mono or stereo sound");
  }
  return std::make_unique<VorbisDecoder>(stream, info.channels, static_cast<int>(info.sample_rate), frames);
}

VorbisDecoder::VorbisDecoder(stb_vorbis* handle, int channels, int frequency, int64_t frames)
    : stream(handle), channelCount(channels), rate(frequency), frameCount(frames) {}

VorbisDecoder::~VorbisDecoder() { stb_vorbis_close(stream); }

int64_t VorbisDecoder::Read(int16_t* out, int64_t frames) {
  int64_t done = 0;
  // stb_vorbis counts in int; a long read goes in pieces.
  constexpr int64_t Piece = 1 << 20;
  while (done < frames) {
    const int64_t want = std::min(frames - done, Piece);
    // The last argument counts samples over all channels, but the result counts frames: a full
    // stereo piece asks for 2097152 values and yields at most 1048576 frames.
    const int got = stb_vorbis_get_samples_short_interleaved(stream, channelCount, out + done * channelCount,
                                                             static_cast<int>(want * channelCount));
    // Nothing more to decode: the frames gathered so far are still returned, so a count below the
    // request is normal.
    if (got <= 0) break;
    done += got;
  }
  return done;
}

bool VorbisDecoder::Seek(int64_t frame) {
  if (frame < 0 || frame > frameCount) return false;
  if (frame == 0) return stb_vorbis_seek_start(stream) != 0;
  if (frame < frameCount) return stb_vorbis_seek(stream, static_cast<unsigned int>(frame)) != 0;
  // The end itself is no sample to find: stand on the last one and step over it.
  if (stb_vorbis_seek(stream, static_cast<unsigned int>(frameCount - 1)) == 0) return false;
  // Holds one frame of up to two channels, the most OpenFile accepts.
  int16_t last[2];
  return Read(last, 1) == 1;
}

}  // namespace engine

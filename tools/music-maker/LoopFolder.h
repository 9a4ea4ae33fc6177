// LoopFolder: turns a rendering of one pass of a score (the loop and the
// ring-out after it) into a seamless loop: whatever sounds past the loop
// point is mixed back onto its start, as it would be heard when the loop
// repeats. Then the level is set and the loop is written as OGG Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class LoopFolder {
public:
  // Interleaved samples of `channels`; the result has exactly loopFrames frames.
  static std::vector<float> Fold(const std::vector<float>& rendered, int channels, int64_t loopFrames);
  // Scales to an even loudness (RMS `targetRms`) without letting a peak pass `maxPeak`.
  static void Level(std::vector<float>& samples, float targetRms, float maxPeak);
  // Throws std::runtime_error naming the file on failure.
  static std::vector<float> ReadWav(const std::string& path, int& channels, int& rate);
  static void WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                       double quality);
};

}  // namespace tools

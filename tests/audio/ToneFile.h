// ToneFile: writes a short sine tone as a WAV file for the streaming tests,
// so they play a real file through the decoder as the game's music does.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {

inline std::string WriteToneFile(const std::string& path, float seconds, int rate = 22050, int channels = 2,
                                 double hz = 440.0) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path);
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
  std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i / static_cast<size_t>(channels)) / rate;
    samples[i] = static_cast<int16_t>(8000.0 * std::sin(6.283185307 * hz * t));
  }
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

}  // namespace siege::test

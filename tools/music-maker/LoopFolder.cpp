/*
 * Carries interleaved float samples from a rendered file to a finished loop: ReadWav decodes, Fold
 * wraps the tail, Level scales and WriteOgg encodes. The methods share no state, so the caller
 * passes on the samples, channel count and rate. Level belongs after Fold, because adding the tail
 * can raise the peaks.
 */
#include "LoopFolder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace tools {

std::vector<float> LoopFolder::Fold(const std::vector<float>& rendered, int channels, int64_t loopFrames) {
  const auto width = static_cast<size_t>(channels);
  const size_t loopSamples = static_cast<size_t>(loopFrames) * width;
  std::vector<float> loop(loopSamples, 0.0f);
  // The loop length is a whole number of frames, so wrapping keeps each sample in its channel:
  // with 2 channels and 3 loop frames, sample 7 (frame 3, right) lands on sample 1 (frame 0,
  // right). The length must not be zero.
  for (size_t i = 0; i < rendered.size(); ++i) loop[i % loopSamples] += rendered[i];
  return loop;
}

void LoopFolder::Level(std::vector<float>& samples, float targetRms, float maxPeak) {
  double sum = 0.0;
  float peak = 0.0f;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::fabs(s));
  }
  // Silence has no level to scale from and would divide by zero below.
  if (samples.empty() || peak <= 0.0f) return;
  const auto rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  // The smaller gain wins: RMS 0.1 with target 0.2 asks for 2, but peak 0.6 with limit 0.9 allows
  // 1.5, so the RMS ends at 0.15.
  const float gain = std::min(targetRms / rms, maxPeak / peak);
  for (float& s : samples) s *= gain;
}

std::vector<float> LoopFolder::ReadWav(const std::string& path, int& channels, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
  std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  channels = info.channels;
  rate = info.samplerate;
  return samples;
}

void LoopFolder::WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                          double quality) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // Written beside the target and renamed, so a stopped build never leaves half a file that looks done.
  const std::string partial = path + ".partial";
  SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + partial + ": " + sf_strerror(nullptr));
  // Has to come before the first samples are written, as the encoder is set up then.
  sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  const sf_count_t written = sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  if (written != frames) throw std::runtime_error("cannot write all of " + partial);
  std::filesystem::rename(partial, path);
}

}  // namespace tools

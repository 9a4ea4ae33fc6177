// AudioStream: a long sound (music) that is never decoded whole: the asset
// keeps the file's name and format, and each player opens its own decoder
// on it. Bundles list them as "stream" entries; a file made at build time
// may sit in the build tree's generated data instead of the bundle folder.
#pragma once

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Asset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioStream : public Asset {
public:
  // Opens the file once to check it; throws DataError naming it when it cannot be read.
  static std::shared_ptr<AudioStream> Load(const std::string& path);
  static void RegisterAssetType();
  // Where build-time files of a bundle live when its folder lacks them.
  static std::string GeneratedBundleDirectory(const std::string& bundle);

  std::unique_ptr<AudioDecoder> OpenDecoder() const { return AudioDecoder::Open(path); }
  const std::string& Path() const { return path; }
  int Channels() const { return channelCount; }
  int Frequency() const { return rate; }
  int64_t Frames() const { return frameCount; }
  float Length() const { return rate > 0 ? static_cast<float>(frameCount) / static_cast<float>(rate) : 0.0f; }

private:
  std::string path;
  int channelCount = 0;
  int rate = 0;
  int64_t frameCount = 0;
};

}  // namespace engine

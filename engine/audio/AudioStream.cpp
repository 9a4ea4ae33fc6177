/*
 * Turns a sound file, or a bundle's "stream" entry, into an AudioStream that keeps only the path
 * and the format. The registered loader checks the entry, prefers the file in the bundle folder,
 * falls back to the generated one, and hands the chosen path to Load. Load opens a decoder just
 * long enough to copy its format, then drops it.
 */
#include "engine/audio/AudioStream.h"

#include "engine/core/DataError.h"

#include <filesystem>

namespace engine {

std::shared_ptr<AudioStream> AudioStream::Load(const std::string& path) {
  auto decoder = AudioDecoder::Open(path);
  // A looping player that reads no frames seeks to 0 and tries again without end, so an empty
  // sound must be refused here.
  if (decoder->Frames() <= 0) throw DataError(path, 0, "", "a sound with at least one frame");
  auto stream = std::make_shared<AudioStream>();
  stream->path = path;
  stream->channelCount = decoder->Channels();
  stream->rate = decoder->Frequency();
  stream->frameCount = decoder->Frames();
  stream->name = path;
  return stream;
}

std::string AudioStream::GeneratedBundleDirectory(const std::string& bundle) {
  return (std::filesystem::path(SIEGELINE_BUILD_DIR) / "generated-data" / "bundles" / bundle).string();
}

void AudioStream::RegisterAssetType() {
  AssetLoaders::Register("stream", [](const AssetEntry& entry) -> std::shared_ptr<Asset> {
    if (!entry.Json.contains("file") || !entry.Json["file"].is_string()) {
      throw DataError(entry.ManifestPath, entry.Index, entry.Key, "a stream entry with a \"file\"");
    }
    const std::string file = entry.Json["file"].get<std::string>();
    std::string path = entry.FilePath(file);
    // Music is rendered by the build; an installed game carries it in the bundle folder itself.
    if (!std::filesystem::exists(path)) {
      // FilePath has already thrown on an absolute name or one with "..", so this join stays under
      // the generated folder.
      const std::string generated = (std::filesystem::path(GeneratedBundleDirectory(entry.Bundle)) / file).string();
      if (!std::filesystem::exists(generated)) {
        throw DataError(entry.ManifestPath, entry.Index, entry.Key + ".file",
                        "the file " + path + " or " + generated + " (music is rendered by the build)");
      }
      path = generated;
    }
    auto stream = Load(path);
    stream->name = entry.Key;
    return stream;
  });
}

}  // namespace engine

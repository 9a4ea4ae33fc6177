// SoundServices: the clip cache ("ABName@ClipName" -> clip, empty entries
// cached too) and the pool of SoundData play records. AudioServices and its
// emitters use it; one lazily created instance for the run.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/ServiceSet.h"
#include "src/audio/SoundData.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace siege {

class SoundServices {
public:
  // The clip for "ABName@ClipName", read from the loaded bundle on first request; null for an empty entry.
  // A missing bundle asset or entry throws as the resource service does.
  std::shared_ptr<engine::AudioClip> TryGetAudioClip(const std::string& key);
  // The music stream for "ABName@Name", read the same way and cached; null when the entry is not a stream.
  std::shared_ptr<engine::AudioStream> TryGetAudioStream(const std::string& key);
  std::shared_ptr<SoundData> GetSoundData();
  void PushSoundData(const std::shared_ptr<SoundData>& data);

  // Puts a clip straight into the cache (also null for an empty entry); for tools and tests.
  void CacheClip(const std::string& key, std::shared_ptr<engine::AudioClip> clip) { audioClips[key] = std::move(clip); }
  void CacheStream(const std::string& key, std::shared_ptr<engine::AudioStream> stream) {
    streams[key] = std::move(stream);
  }

private:
  friend class engine::ServiceSet;
  SoundServices() = default;
  std::shared_ptr<engine::Asset> FindEntry(const std::string& key);
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> audioClips;
  std::unordered_map<std::string, std::shared_ptr<engine::AudioStream>> streams;
  std::vector<std::shared_ptr<SoundData>> soundPool;
};

}  // namespace siege

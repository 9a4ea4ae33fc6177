/*
 * Resolves "bundle@entry" keys to clips and streams, caches the results by key and recycles
 * SoundData records. FindEntry loads the bundle when needed; if it throws, nothing is cached and
 * the next request tries again.
 */
#include "src/audio/SoundServices.h"

#include "engine/core/AssetBundle.h"
#include "engine/core/ServiceSet.h"
#include "src/resources/ResourcesService.h"

#include <stdexcept>

namespace siege {

std::shared_ptr<engine::Asset> SoundServices::FindEntry(const std::string& key) {
  const size_t at = key.find('@');
  // "Music@menu_theme" gives bundle "Music" and entry "menu_theme". Without an '@' the whole key
  // is the bundle and the entry stays empty.
  const std::string bundle = key.substr(0, at);
  const std::string entry = at == std::string::npos ? std::string() : key.substr(at + 1);
  ResourcesService* resources = engine::FindService<ResourcesService>();
  if (!resources) throw std::runtime_error("ResourcesService is null");
  if (!resources->IsABLoaded(bundle)) resources->LoadBundle(bundle);
  auto main = std::dynamic_pointer_cast<engine::BundleMainAsset>(resources->GetAsset(bundle));
  if (!main) throw std::runtime_error("not found asset: " + bundle);
  auto reference = main->Find(entry);
  if (!reference) throw std::runtime_error("not found asset: " + entry + " in " + bundle);
  return reference;
}

std::shared_ptr<engine::AudioClip> SoundServices::TryGetAudioClip(const std::string& key) {
  auto cached = audioClips.find(key);
  if (cached != audioClips.end()) return cached->second;
  auto clip = std::dynamic_pointer_cast<engine::AudioClip>(FindEntry(key));
  // An empty clip is cached as null, so later requests get null without another bundle lookup.
  if (clip && clip->Empty()) clip.reset();
  audioClips.emplace(key, clip);
  return clip;
}

std::shared_ptr<engine::AudioStream> SoundServices::TryGetAudioStream(const std::string& key) {
  auto cached = streams.find(key);
  if (cached != streams.end()) return cached->second;
  auto stream = std::dynamic_pointer_cast<engine::AudioStream>(FindEntry(key));
  streams.emplace(key, stream);
  return stream;
}

std::shared_ptr<SoundData> SoundServices::GetSoundData() {
  if (soundPool.empty()) return std::make_shared<SoundData>();
  auto data = soundPool.back();
  soundPool.pop_back();
  return data;
}

// The caller must let go of its own pointer afterwards, since GetSoundData may hand the same
// record to another emitter.
void SoundServices::PushSoundData(const std::shared_ptr<SoundData>& data) {
  if (!data) return;
  data->Clear();
  soundPool.push_back(data);
}

}  // namespace siege

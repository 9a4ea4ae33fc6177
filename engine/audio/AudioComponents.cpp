/*
 * Turns prefab and manifest data into sounds by hooking the audio types into the component factory
 * and the asset loaders.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Prefab.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::unique_ptr<Component> MakeAudioSource(const Json& fields, const std::string& /*where*/) {
  auto source = std::make_unique<AudioSource>();
  source->loop = fields.value("loop", false);
  // A missing volume means full volume. SetVolume clamps, so 1.5 becomes 1.
  source->SetVolume(fields.value("volume", 1.0f));
  return source;
}

}  // namespace

void RegisterAudioComponents() {
  ComponentFactory::Register("AudioSource", MakeAudioSource);
  AudioClip::RegisterAssetType();
  AudioStream::RegisterAssetType();
}

}  // namespace engine

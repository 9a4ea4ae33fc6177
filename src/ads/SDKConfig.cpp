#include "src/ads/SDKConfig.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "src/settings/BuildSettings.h"

namespace siege {

void SDKConfig::Awake() { Instance = this; }

void SDKConfig::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

SDKConfig& SDKConfig::Ensure() {
  if (Instance != nullptr) return *Instance;
  return Create(BuildSettings::Current().Sdk);
}

SDKConfig& SDKConfig::Create(const SDKConfigData& data) {
  if (Instance != nullptr) engine::World::DestroyImmediate(&Instance->GetObject());
  engine::Object* object = engine::World::Create(ObjectName);
  engine::World::SetDontDestroyOnLoad(object);
  SDKConfig* config = object->AddComponent<SDKConfig>();
  config->SdkConfigData = data;
  config->Channel = data.Channel;
  return *config;
}

}  // namespace siege

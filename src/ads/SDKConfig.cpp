/*
 * Keeps one settings component reachable as a service. Ensure returns the bound one or builds it
 * from the build settings, and Awake and OnDestroy tie the binding to the component's life.
 */
#include "src/ads/SDKConfig.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/settings/BuildSettings.h"

namespace siege {

void SDKConfig::Awake() { engine::BindService(this); }

void SDKConfig::OnDestroy() { engine::UnbindService(this); }

SDKConfig& SDKConfig::Ensure() {
  if (SDKConfig* live = engine::FindService<SDKConfig>()) return *live;
  return Create(BuildSettings::Current().Sdk);
}

SDKConfig& SDKConfig::Create(const SDKConfigData& data) {
  // The old component goes first, so its OnDestroy unbinds before the new one's Awake binds.
  if (SDKConfig* live = engine::FindService<SDKConfig>()) engine::World::DestroyImmediate(&live->GetObject());
  engine::Object* object = engine::World::Create(ObjectName);
  engine::World::SetDontDestroyOnLoad(object);
  SDKConfig* config = object->AddComponent<SDKConfig>();
  config->SdkConfigData = data;
  config->Channel = data.Channel;
  return *config;
}

}  // namespace siege

#include "src/ads/SDKConfig.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <filesystem>
#include <optional>

namespace siege {
namespace {

std::optional<std::string>& ChosenPath() {
  static std::optional<std::string> path;
  return path;
}

}  // namespace

void SDKConfig::Awake() { Instance = this; }

void SDKConfig::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

SDKConfig& SDKConfig::Ensure() {
  if (Instance != nullptr) return *Instance;
  return Create(SDKConfigData::Load(SettingsPath()));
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

std::string SDKConfig::SettingsPath() {
  if (ChosenPath() && !ChosenPath()->empty()) return *ChosenPath();
  return (std::filesystem::path(engine::AppPaths::AssetsDir()) / "settings" / "build.json").string();
}

void SDKConfig::SetSettingsPath(std::string path) { ChosenPath() = std::move(path); }

}  // namespace siege

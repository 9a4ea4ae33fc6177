#include "src/shell/GameContext.h"

#include "engine/core/World.h"
#include "src/settings/BuildSettings.h"

namespace siege {

GameContext::GameContext(const std::string& settingsPath) {
  BuildSettings::SetPath(settingsPath);
  // Whatever a previous game left in the world ends while this game's services are the active ones.
  engine::World::Reset();
}

GameContext::~GameContext() {
  // Components unsubscribe from the services as they end, so the world goes first.
  engine::World::Reset();
}

void GameContext::SetSettingsPath(const std::string& path) { BuildSettings::SetPath(path); }

const BuildSettings& GameContext::Settings() const { return BuildSettings::Current(); }

}  // namespace siege

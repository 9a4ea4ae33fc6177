// GameContext: the one owner of a game, made by the program's main before
// anything else (the platform's screen and input state are services too) and
// handed to the launcher. It makes its service set the active
// one (each service is made there on first use, so in start-up order, and the
// services end newest first), holds the one build-settings record and starts
// the game on a fresh world. When it ends, the world ends first, while the
// services its objects reach still exist, then the services.
#pragma once

#include "engine/core/ServiceSet.h"

#include <string>

namespace siege {

class BuildSettings;

class GameContext {
public:
  // settingsPath: the build-settings file to read (--settings); empty for the shipped one.
  explicit GameContext(const std::string& settingsPath = "");
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  // Chooses the build-settings file (--settings; empty for the shipped one) before the first read.
  void SetSettingsPath(const std::string& path);
  // The settings record, read on first use; throws engine::DataError naming the file.
  const BuildSettings& Settings() const;
  engine::ServiceSet& Services() { return services; }

private:
  engine::ServiceSet services;
};

}  // namespace siege

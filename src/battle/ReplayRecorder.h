// ReplayRecorder: records every battle as a BattleReplay (see there) from the
// moment the level starts until it is decided or left, and keeps the newest
// files in <data-dir>/replays/. The level flow, the touch area, the towers,
// the player bots and the battle session report to it; a frame-end system
// closes each frame. While a replay is played back nothing is recorded.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/BattleReplay.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace siege {

class ReplayRecorder {
public:
  // Off for the level checker, whose thousands of battles are no one's to watch.
  static inline bool Enabled = true;
  static constexpr size_t KeptReplays = 20;
  static constexpr const char* Folder = "replays";
  static constexpr const char* Extension = ".replay";

  // The level flow, at the first and the last moment of building a battle.
  void BattleStarting(bool restart);
  void BattleStarted();
  // A touch of the map at a screen point.
  void Touch(ReplayInput::Kind kind, const glm::vec2& screen);
  // A player bot's decision took the generator's draws since `before` (Random::Draws()).
  void PlayerDrew(uint64_t before);
  void TowerChanged(int tower, GroupType from, GroupType to);
  // The battle session is emptied: a battle still running was left.
  void BattleLeft();
  // The end of every frame, after the windows took their touches.
  void FrameEnded(float realDt);

  bool Recording() const { return recording.has_value(); }
  // The file of the newest finished battle, empty when none was written.
  const std::string& LastPath() const { return lastPath; }

  // The ground point (x, z) under a screen point, seen from the battle camera.
  static glm::vec2 GroundUnder(const glm::vec2& screen);
  // Sent soldiers per side since the battle began, as the result row counts them.
  static std::map<GroupType, int> SentSince(const std::map<GroupType, int>& before);

private:
  void Input(ReplayInput input);
  void Finish(const std::string& result);
  void Write();

  std::optional<BattleReplay> recording;
  std::map<GroupType, int> sentAtStart;
  std::optional<size_t> sceneFrame;
  double seconds = 0.0;
  std::string lastPath;
};

}  // namespace siege

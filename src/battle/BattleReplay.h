// BattleReplay: everything one battle needs to be played again: the level,
// the seed and generator state it began with, the player's soldier levels and
// looks, each frame's length, and every touch with the frame it arrived in;
// plus the battle's tower history and result, to tell a faithful replay from
// one that went differently. Read from and written to a versioned text file.
#pragma once

#include "engine/core/Time.h"
#include "src/base/BattleTypes.h"
#include "src/battle/BattleAutoplay.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace siege {

struct ReplayFrame {
  float Dt = 0.0f;
  // The battle was held paused (by a window or a guide, not the camera) when the frame ended.
  bool Held = false;
  bool operator==(const ReplayFrame&) const = default;
};

// One input of the player's side: a touch on the map, given as the ground point
// under the finger, or draws its own decisions took from the shared generator.
struct ReplayInput {
  enum class Kind { Begin, Move, End, Draws };
  int64_t Frame = 0;
  engine::Time::Phase Phase = engine::Time::Phase::Update;
  Kind What = Kind::Begin;
  glm::vec2 Ground{0.0f};  // x and z
  uint64_t Draws = 0;
  bool operator==(const ReplayInput&) const = default;
};

struct ReplayCapture {
  int64_t Frame = 0;
  int Tower = 0;
  GroupType From = GroupType::Zero;
  GroupType To = GroupType::Zero;
  bool operator==(const ReplayCapture&) const = default;
};

class BattleReplay {
public:
  // Files of another format version are refused; the build is told in messages.
  static constexpr int FormatVersion = 1;
  static constexpr const char* Magic = "siegeline-replay";

  std::string Build = SIEGELINE_VERSION;
  int Level = 0;
  uint64_t Seed = 0;
  int Camera = 0;
  // The battle was the level played again from its own battle (a restart or a revive), not from the menu.
  bool Restart = false;
  float ActivityTimeRate = 1.0f;
  float FightValueRate = 1.0f;
  // Combined upgrade level per soldier kind (infantry, cavalry, pikemen).
  int SoldierLevels[3] = {0, 0, 0};
  struct Look {
    RoleType Role = RoleType::N;
    SkinType Slot = SkinType::N;
    std::string Model;
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> Looks;
  std::string RandomState;
  float FixedAccumulator = 0.0f;
  std::vector<ReplayFrame> Frames;
  std::vector<ReplayInput> Inputs;
  std::vector<ReplayCapture> Captures;
  AutoplayResult Result;

  void Write(std::ostream& out) const;
  // Throws engine::DataError naming `file`, the line and what was wrong.
  static BattleReplay Read(std::istream& in, const std::string& file);
  static BattleReplay Load(const std::string& path);
  // Written whole to a temporary file first, then renamed over `path`.
  void Save(const std::string& path) const;
};

}  // namespace siege

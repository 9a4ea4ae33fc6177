// CheckerBattle: one battle of the level checker, played from the main menu
// to the result by the player bot with a seed of its own, so that its outcome
// and tower history depend on the level, preset and seed alone, not on the
// battles played before it in the same process.
#pragma once

#include "src/base/BattleTypes.h"

#include <cstdint>
#include <vector>

namespace siege {

class PlayerBot;
struct LevelConfig;

// A tower changing side, at the fixed step (counted from the battle's start) it happened in.
struct TowerCapture {
  uint64_t Step = 0;
  int Tower = 0;
  GroupType From = GroupType::Zero;
  GroupType To = GroupType::Zero;
  bool operator==(const TowerCapture&) const = default;
};

struct CheckerBattleResult {
  bool Won = false;
  bool Decided = false;
  double Seconds = 0.0;
  int Sent = 0;
  std::vector<TowerCapture> History;
};

class CheckerBattle {
public:
  // Seconds of play after which a battle is left undecided.
  static constexpr double TimeLimit = 360.0;
  // Camera flights and menus take a few seconds at most.
  static constexpr double MenuLimit = 30.0;

  // Plays `level` (or `arena` in its place; the level's table row still pays the rewards) with
  // the bot on `preset`, and returns to the main menu. In the arena the opponent gets the player's
  // soldiers, so that only the decisions tell the sides apart.
  static CheckerBattleResult Play(int level, int preset, uint64_t seed, PlayerBot& bot,
                                  const LevelConfig* arena = nullptr);
};

}  // namespace siege

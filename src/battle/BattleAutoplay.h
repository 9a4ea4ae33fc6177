// BattleAutoplay: plays a range of levels headless on a started game with the
// player bot on side One, from LoadBattle to the result (a loss is restarted
// once), and prints one table row per level. AutoplayLauncher starts the game
// for --autoplay.
#pragma once

#include "src/base/BattleTypes.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace siege {

struct AutoplayResult {
  int Level = 0;
  std::string Result;
  double Seconds = 0.0;
  std::map<GroupType, int> Sent;
  int Captured = 0;
};

class BattleAutoplay {
public:
  // Seconds of battle after which a level counts as a draw and is left.
  static constexpr double BattleTimeLimit = 900.0;
  static constexpr float FrameStep = 1.0f / 60.0f;
  static constexpr int FirstLevel = 10001;

  static std::vector<AutoplayResult> PlayLevels(int from, int to, engine::Object& root);
  static void PrintTable(const std::vector<AutoplayResult>& results, std::ostream& out);

  // Called after every battle frame with the seconds since the level began (the launcher's --screenshot-at).
  static inline std::function<void(double)> OnBattleFrame;

  // Runs frames until `done` holds or `limit` seconds of game time passed; false on the limit.
  static bool RunUntil(const std::function<bool()>& done, double limit);
};

}  // namespace siege

// AutoplayLauncher: `siegeline --autoplay`. Runs the game's real start-up
// through the root object, then lets BattleAutoplay play the range of levels
// and prints its table. StartGame is also how the level checker and the
// replay player start a game.
#pragma once

#include "src/shell/GameLauncher.h"

#include <ostream>

namespace engine {
class Object;
}

namespace siege {

class AutoplayLauncher {
public:
  // Returns the process exit code; the table goes to `out`.
  static int Run(const LaunchOptions& options, std::ostream& out);
  static int Run(const LaunchOptions& options);

  // The game's own start-up through the root object, run until loading has finished;
  // returns the root object. A failing start-up step throws its message.
  static engine::Object* StartGame();
};

}  // namespace siege

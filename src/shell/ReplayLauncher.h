// ReplayLauncher: `siegeline --replay FILE`. Loads the replay, starts the game
// in a scratch data folder (a replay never touches the player's save) and
// plays the battle back: headless it prints the result row as --autoplay
// does; in a window the viewer can pause (space) and change the speed (arrows).
#pragma once

#include "engine/platform/Platform.h"
#include "src/shell/GameLauncher.h"

#include <ostream>

namespace siege {

class ReplayLauncher {
public:
  static constexpr int MaxSpeed = 16;
  // Under the game's data folder: where a replay opened from the result window keeps its logs.
  static constexpr const char* ViewerFolder = "replay-viewer";

  // Exit codes: 0 replayed, 1 the file cannot be read, 2 start-up failed, 4 it does not reproduce.
  static int Run(engine::Platform& platform, const LaunchOptions& options, std::ostream& out, std::ostream& err);

  // Opens the replay in a window of its own, beside the running game, whose save it leaves alone.
  static bool WatchInWindow(const std::string& file);

private:
  static int RunInWindow(engine::Platform& platform, std::ostream& out, std::ostream& err);
};

}  // namespace siege

// BotFrames: while it lives, the bots' runs (--autoplay, --check-levels, a
// headless --replay, the analytics delivery after a bot's run) step the game
// through the game's own loop on the given platform, so they see the platform's
// events as a player's game does and end when it is asked to quit.
#pragma once

#include "src/shell/GameLoop.h"

namespace siege {

class BotFrames {
public:
  BotFrames(engine::Platform& platform, const LaunchOptions& options);
  ~BotFrames();
  BotFrames(const BotFrames&) = delete;
  BotFrames& operator=(const BotFrames&) = delete;

private:
  GameLoop loop;
};

}  // namespace siege

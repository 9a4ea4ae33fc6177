// GameLauncher: the one entry the executable calls. In the given game context
// it applies the launch options, creates the root object and runs the loop on
// the given platform until the game quits or the frame limit is reached.
#pragma once

#include "engine/platform/Platform.h"

#include <cstdint>
#include <optional>
#include <string>

namespace siege {

struct LaunchOptions {
  bool Headless = false;
  bool Autoplay = false;
  int LevelFrom = 0;  // 0: no range given
  int LevelTo = 0;
  int64_t Frames = 0;  // 0: run until quit
  std::optional<uint64_t> Seed;
  std::string ScreenshotPath;
  // With --autoplay: take the screenshot this many simulated seconds into the first level (negative: off).
  double ScreenshotAt = -1.0;
  std::string SettingsPath;
  // A step script that drives the game (see AutomationScript) and where its screenshots go.
  std::string AutomationPath;
  std::string AutomationOutput = ".";
  // A recorded battle to play back instead of the game (see ReplayLauncher).
  std::string ReplayPath;
  // Game frames per drawn frame. Above 1, each loop step runs that many frames of a fixed
  // 1/60 s and draws only the last (or one a screenshot step reads): automation in a slow
  // browser then plays the same game faster than the display can draw it.
  int FramesPerDraw = 1;
};

class GameContext;
class GameController;
struct BotRunStopped;

class GameLauncher {
public:
  // The exit code of a bot's run (--autoplay, --check-levels, a headless --replay) that a quit
  // request (a closed window, Ctrl-C) ended before it had anything to report.
  static constexpr int StoppedCode = 5;
  // Logs why `run` stopped, lets the scene quit as a game does and returns StoppedCode.
  static int Stopped(const char* run, const BotRunStopped& stopped);

  // The root object "GameController" with the resource service and the controller;
  // its start-up runs in the first frame.
  static GameController* CreateRoot();
  // Returns the process exit code.
  static int Run(GameContext& context, engine::Platform& platform, const LaunchOptions& options);
};

}  // namespace siege

// GameLoop: one run of the game, frame by frame. The desktop calls Step() in
// a loop; the browser lets its animation frames call it. Start-up errors,
// the automation script and the frame limit end the run with an exit code.
#pragma once

#include "src/shell/AutomationScript.h"
#include "src/shell/GameLauncher.h"

#include <cstdint>
#include <optional>
#include <string>

namespace siege {

class GameLoop {
public:
  // The exit code and the log line of an asked-for screenshot that could not be written.
  static constexpr int ScreenshotFailedCode = 1;
  static std::string ScreenshotFailedText(const std::string& path);

  GameLoop(engine::Platform& platform, const LaunchOptions& options);

  // Loads the automation script and creates the root object; an exit code when that failed.
  std::optional<int> Start();
  // Runs one frame; true when the run has ended (Finish gives the exit code).
  bool Step();
  // One frame of the loop: the platform's events, the world's frame of `delta` seconds, drawn and
  // shown when asked. False, with nothing run, when the platform asked the game to quit.
  bool RunFrame(float delta, bool draw, bool present);
  // Tells the scene that the game quits (the save is written) and returns the exit code.
  int Finish();

private:
  bool AfterFrame();

  engine::Platform& platform;
  LaunchOptions options;
  std::optional<AutomationScript> script;
  GameController* controller = nullptr;
  int64_t frame = 0;
  int64_t limit = 0;
  int exitCode = 0;
  bool finished = false;
};

}  // namespace siege

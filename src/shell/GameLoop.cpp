/*
 * Runs the game from the creation of its root object to its exit code. Start prepares the script
 * and the root, Step is then called until it returns true, and Finish broadcasts the quit and
 * hands back the code. Within a step, each frame goes through RunFrame and then AfterFrame, which
 * looks for a reason to end the run. The exit code stays 0 unless start-up, the script or the
 * final screenshot fails.
 */
#include "src/shell/GameLoop.h"

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "src/shell/GameController.h"

#include <algorithm>

namespace siege {
namespace {
// Without --frames, a screenshot is taken after this many frames and the game ends.
constexpr int64_t DefaultScreenshotFrame = 120;
constexpr int StartupFailedCode = 2;
constexpr int AutomationFailedCode = 3;
}  // namespace

std::string GameLoop::ScreenshotFailedText(const std::string& path) {
  return "the screenshot " + path + " could not be written (nothing was drawn, or the file cannot be made)";
}

GameLoop::GameLoop(engine::Platform& host, const LaunchOptions& launchOptions)
    : platform(host), options(launchOptions) {}

std::optional<int> GameLoop::Start() {
  if (!options.AutomationPath.empty()) {
    try {
      script = AutomationScript::Load(options.AutomationPath);
    } catch (const engine::DataError& error) {
      engine::Log::Error("automation: {0}", error.what());
      // No root exists yet, so the caller can return this code without calling Finish.
      return 1;
    }
    script->SetScreenshotDirectory(options.AutomationOutput);
  }
  // Seeded before the root is made, so start-up already draws from the chosen sequence.
  if (options.Seed) engine::Random::Seed(*options.Seed);
  controller = GameLauncher::CreateRoot();
  limit = options.Frames;
  if (!options.ScreenshotPath.empty() && limit == 0) limit = DefaultScreenshotFrame;
  return std::nullopt;
}

bool GameLoop::Step() {
  // Once ended, a run stays ended: a late call runs no further frame.
  if (finished) return true;
  const int frames = std::max(options.FramesPerDraw, 1);
  for (int i = 0; i < frames; ++i) {
    ++frame;
    const bool last = i + 1 == frames;
    // With FramesPerDraw at 4, frames 1 to 3 are drawn only if the script's next step reads the
    // picture, and frame 4 is drawn if there is a window.
    const bool draw = platform.HasWindow() && (last || (script && script->NextStepReadsFrame()));
    // Several frames per step stand for a fixed time each, whatever the display managed.
    if (!RunFrame(frames > 1 ? engine::HeadlessPlatform::DefaultFrameStep : -1.0f, draw, last || draw)) {
      // A quit skips AfterFrame, so the exit code is still 0.
      finished = true;
      return true;
    }
    finished = AfterFrame();
    if (finished) return true;
  }
  return false;
}

bool GameLoop::RunFrame(float delta, bool draw, bool present) {
  platform.PollEvents();
  if (platform.QuitRequested()) return false;
  // A negative step is the display's own time since the last frame.
  engine::World::Current().Frame(delta < 0.0f ? platform.FrameDelta() : delta, draw);
  if (present) platform.Present();
  return true;
}

bool GameLoop::AfterFrame() {
  // Needs a successful Start, as controller is null before it. Checked first, so the script never
  // ticks on a game whose start-up failed.
  if (controller->StartupError()) {
    engine::Log::Error("start-up failed: {0}", *controller->StartupError());
    exitCode = StartupFailedCode;
    return true;
  }
  if (script) {
    const AutomationScript::Status status = script->Tick(platform);
    if (status == AutomationScript::Status::Failed) {
      exitCode = AutomationFailedCode;
      return true;
    }
    if (status == AutomationScript::Status::Done) {
      engine::Log::Info("automation: all {0} steps passed", script->Steps().size());
      return true;
    }
  }
  // The count already includes the frame just run: a limit of 120 ends the run after the 120th
  // frame, and 0 sets no limit.
  if (limit > 0 && frame >= limit) {
    if (!options.ScreenshotPath.empty() && !platform.SaveScreenshot(options.ScreenshotPath)) {
      engine::Log::Error("{0}", ScreenshotFailedText(options.ScreenshotPath));
      if (exitCode == 0) exitCode = ScreenshotFailedCode;
    }
    return true;
  }
  return false;
}

int GameLoop::Finish() {
  engine::World::Current().BroadcastApplicationQuit();
  engine::Log::Info("quit after {0} frames ({1:.2f} s of game time)", engine::Time::frameCount, engine::Time::time);
  return exitCode;
}

}  // namespace siege

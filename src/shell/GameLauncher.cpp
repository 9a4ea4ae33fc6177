#include "src/shell/GameLauncher.h"

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "src/analytics/AnalyticsSettings.h"
#include "src/battle/BattleAutoplay.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/AutomationScript.h"
#include "src/shell/GameController.h"
#include "src/shell/ReplayLauncher.h"

#include <iostream>
#include <optional>

namespace siege {
namespace {
// Without --frames, a screenshot is taken after this many frames and the game ends.
constexpr int64_t DefaultScreenshotFrame = 120;

// Draws the battle once, when the bot's first level has run for the asked time, and writes it.
void ShotDuringAutoplay(engine::Platform& platform, const LaunchOptions& options) {
  BattleAutoplay::OnBattleFrame = [&platform, options, taken = false](double seconds) mutable {
    if (taken || seconds < options.ScreenshotAt) return;
    taken = true;
    engine::RenderSystem& render = engine::RenderSystem::Of(engine::World::Current());
    render.Render();
    platform.Present();
    engine::Log::Info("battle screenshot: {0} renderers, {1} instances, {2} draw calls", render.RendererCount(),
                      render.InstanceCount(), render.LastDrawCalls());
    if (!platform.SaveScreenshot(options.ScreenshotPath))
      engine::Log::Warning("no screenshot written to {0}: nothing was drawn", options.ScreenshotPath);
  };
}
}  // namespace

GameController* GameLauncher::CreateRoot() {
  RegisterAssetTypes();
  engine::Object* root = engine::World::Create("GameController");
  root->AddComponent<ResourcesService>();
  return root->AddComponent<GameController>();
}

int GameLauncher::Run(engine::Platform& platform, const LaunchOptions& options) {
  if (!options.ReplayPath.empty()) {
    if (options.Seed) engine::Random::Seed(*options.Seed);
    return ReplayLauncher::Run(platform, options, std::cout, std::cerr);
  }
  if (options.Autoplay) {
    if (options.ScreenshotAt >= 0.0 && !options.ScreenshotPath.empty()) ShotDuringAutoplay(platform, options);
    int autoplayCode = BattleAutoplay::Run(options);
    // A bot's run ends like any other: the save and the offline records are written.
    engine::World::Current().BroadcastApplicationQuit();
    return autoplayCode;
  }
  std::optional<AutomationScript> script;
  if (!options.AutomationPath.empty()) {
    try {
      script = AutomationScript::Load(options.AutomationPath);
    } catch (const engine::DataError& error) {
      engine::Log::Error("automation: {0}", error.what());
      return 1;
    }
    script->SetScreenshotDirectory(options.AutomationOutput);
  }
  if (options.Seed) engine::Random::Seed(*options.Seed);
  if (!options.SettingsPath.empty()) AnalyticsSettings::SetSettingsPath(options.SettingsPath);
  GameController* controller = CreateRoot();

  engine::World& world = engine::World::Current();
  int64_t limit = options.Frames;
  if (!options.ScreenshotPath.empty() && limit == 0) limit = DefaultScreenshotFrame;
  int exitCode = 0;
  for (int64_t frame = 1;; ++frame) {
    platform.PollEvents();
    if (platform.QuitRequested()) break;
    world.Frame(platform.FrameDelta(), platform.HasWindow());
    platform.Present();
    if (controller->StartupError()) {
      engine::Log::Error("start-up failed: {0}", *controller->StartupError());
      exitCode = 2;
      break;
    }
    if (script && !controller->StartupError()) {
      const AutomationScript::Status status = script->Tick(platform);
      if (status == AutomationScript::Status::Failed) {
        exitCode = 3;
        break;
      }
      if (status == AutomationScript::Status::Done) {
        engine::Log::Info("automation: all {0} steps passed", script->Steps().size());
        break;
      }
    }
    if (limit > 0 && frame >= limit) {
      if (!options.ScreenshotPath.empty() && !platform.SaveScreenshot(options.ScreenshotPath)) {
        engine::Log::Warning("no screenshot written to {0}: nothing was drawn", options.ScreenshotPath);
      }
      break;
    }
  }
  world.BroadcastApplicationQuit();
  engine::Log::Info("quit after {0} frames ({1:.2f} s of game time)", engine::Time::frameCount, engine::Time::time);
  return exitCode;
}

}  // namespace siege

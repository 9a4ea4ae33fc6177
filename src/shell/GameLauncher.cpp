#include "src/shell/GameLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"
#include "src/shell/GameLoop.h"

#include <optional>

namespace siege {
namespace {
// Set when an asked-for screenshot could not be written, so the run ends with an error code.
bool screenshotFailed = false;

// Draws the battle once, when the bot's first level has run for the asked time, and writes it.
void ShotDuringAutoplay(engine::Platform& platform, const LaunchOptions& options) {
  BattleAutoplay::OnBattleFrame = [&platform, options, taken = false](double seconds) mutable {
    if (taken || seconds < options.ScreenshotAt) return;
    taken = true;
    engine::RenderSystem& render = engine::RenderSystem::Of(engine::World::Current());
    // The soldiers' walk reaches their transforms only here, as the bot's frames draw nothing.
    engine::World::Current().PrepareRender();
    render.Render();
    platform.Present();
    engine::Log::Info("battle screenshot: {0} renderers, {1} instances, {2} draw calls", render.RendererCount(),
                      render.InstanceCount(), render.LastDrawCalls());
    if (!platform.SaveScreenshot(options.ScreenshotPath)) {
      engine::Log::Error("{0}", GameLoop::ScreenshotFailedText(options.ScreenshotPath));
      screenshotFailed = true;
    }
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
  if (options.Autoplay) {
    if (options.ScreenshotAt >= 0.0 && !options.ScreenshotPath.empty()) ShotDuringAutoplay(platform, options);
    screenshotFailed = false;
    int autoplayCode = BattleAutoplay::Run(options);
    // A bot's run ends like any other: the save and the offline records are written.
    engine::World::Current().BroadcastApplicationQuit();
    if (autoplayCode == 0 && screenshotFailed) return GameLoop::ScreenshotFailedCode;
    return autoplayCode;
  }
  GameLoop loop(platform, options);
  if (std::optional<int> failed = loop.Start()) return *failed;
  while (!loop.Step()) {
  }
  return loop.Finish();
}

}  // namespace siege

#include "src/shell/GameLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/resources/ResourcesService.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/BotFrames.h"
#include "src/shell/GameContext.h"
#include "src/shell/GameController.h"
#include "src/shell/GameLoop.h"
#include "src/shell/ReplayLauncher.h"

#include <chrono>
#include <iostream>
#include <optional>

namespace siege {
namespace {
constexpr double DeliverySeconds = 5.0;
constexpr int DeliveryPollMs = 10;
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
// A bot's run is over in moments of wall-clock time, long before the next batch is due: what it
// queued goes to the collector now, as long as the collector answers within a few seconds.
void DeliverQueuedRecords() {
  TarvoloAnalysis& client = engine::Service<TarvoloAnalysis>();
  SendDataSaveTool::Flush();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(DeliverySeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // A registration in flight is waited for; without one there is no one to deliver to.
    if (!client.IsInSend()) {
      if (!client.IsRegistered()) return;
      client.SendSavedData();
      // Nothing queued, or a failed post waits for its back-off: the rest goes with the next run.
      if (!client.IsInSend()) return;
    }
    engine::Service<BattleHooks>().Frames().RunFrame(engine::HeadlessPlatform::DefaultFrameStep);
    if (engine::WebRequest::RunningCount() > 0) engine::WebRequest::WaitForActivity(DeliveryPollMs);
  }
  engine::Log::Warning("analytics: records left queued for the next run");
}
}  // namespace

int GameLauncher::Stopped(const char* run, const BotRunStopped& stopped) {
  engine::Log::Warning("{0}: {1}; nothing is reported", run, stopped.what());
  // Stopped or not, the game ends as any other: the save and the offline records are written.
  engine::World::Current().BroadcastApplicationQuit();
  return StoppedCode;
}

GameController* GameLauncher::CreateRoot() {
  RegisterAssetTypes();
  engine::Object* root = engine::World::Create("GameController");
  root->AddComponent<ResourcesService>();
  return root->AddComponent<GameController>();
}

int GameLauncher::Run(GameContext& context, engine::Platform& platform, const LaunchOptions& options) {
  // Every reader shares the context's one settings record: it is chosen and read before anything else runs.
  context.SetSettingsPath(options.SettingsPath);
  try {
    context.Settings();
  } catch (const engine::DataError& error) {
    engine::Log::Error("build settings: {0}", error.what());
    return 2;
  }
  if (!options.ReplayPath.empty()) {
    if (options.Seed) engine::Random::Seed(*options.Seed);
    BotFrames frames(platform, options);
    try {
      return ReplayLauncher::Run(platform, options, std::cout, std::cerr);
    } catch (const BotRunStopped& stopped) {
      return Stopped("replay", stopped);
    }
  }
  if (options.Autoplay) {
    BotFrames frames(platform, options);
    if (options.ScreenshotAt >= 0.0 && !options.ScreenshotPath.empty()) ShotDuringAutoplay(platform, options);
    screenshotFailed = false;
    int autoplayCode = 0;
    try {
      autoplayCode = AutoplayLauncher::Run(options);
      if (autoplayCode == 0) DeliverQueuedRecords();
    } catch (const BotRunStopped& stopped) {
      return Stopped("autoplay", stopped);
    }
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

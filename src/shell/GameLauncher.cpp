#include "src/shell/GameLauncher.h"

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/battle/BattleAutoplay.h"
#include "src/player/BuildSettings.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/AutomationScript.h"
#include "src/shell/GameController.h"

#include <chrono>
#include <optional>

namespace siege {
namespace {
// Without --frames, a screenshot is taken after this many frames and the game ends.
constexpr int64_t DefaultScreenshotFrame = 120;
constexpr double DeliverySeconds = 5.0;
constexpr int DeliveryPollMs = 10;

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
// A bot's run is over in moments of wall-clock time, long before the next batch is due: what it
// queued goes to the collector now, as long as the collector answers within a few seconds.
void DeliverQueuedRecords() {
  TarvoloAnalysis& client = TarvoloAnalysis::Instance();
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
    engine::World::Current().Frame(engine::HeadlessPlatform::DefaultFrameStep, false);
    if (engine::WebRequest::RunningCount() > 0) engine::WebRequest::WaitForActivity(DeliveryPollMs);
  }
  engine::Log::Warning("analytics: records left queued for the next run");
}
}  // namespace

GameController* GameLauncher::CreateRoot() {
  RegisterAssetTypes();
  engine::Object* root = engine::World::Create("GameController");
  root->AddComponent<ResourcesService>();
  return root->AddComponent<GameController>();
}

int GameLauncher::Run(engine::Platform& platform, const LaunchOptions& options) {
  // Every reader shares one settings record: it is chosen and read before anything else runs.
  BuildSettings::SetPath(options.SettingsPath);
  try {
    BuildSettings::Current();
  } catch (const engine::DataError& error) {
    engine::Log::Error("build settings: {0}", error.what());
    return 2;
  }
  if (options.Autoplay) {
    if (options.ScreenshotAt >= 0.0 && !options.ScreenshotPath.empty()) ShotDuringAutoplay(platform, options);
    int autoplayCode = BattleAutoplay::Run(options);
    if (autoplayCode == 0) DeliverQueuedRecords();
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

// Start-up: from creating the root object to the end of the first frame in
// which the main menu is open, headless and in an offscreen GL window (the
// window's creation counted), and the table loading that start-up begins with.
#include "bench/BenchGame.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/config/ConfigService.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"
#include "src/shell/GameLauncher.h"
#include "src/ui/UiServices.h"
#include "tests/support/TestContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using namespace siege;
using Clock = std::chrono::steady_clock;

// A frame cap far above what start-up needs; reaching it is a failure, not a figure.
constexpr int FrameLimit = 600;
constexpr float FrameStep = 1.0f / 60.0f;

void CleanSlate() {
  siege::test::FreshContext();
  engine::Time::Reset();
  engine::Log::SetConsole(false);
  engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  std::filesystem::path data = std::filesystem::temp_directory_path() / "siegeline-bench-startup";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::AppPaths::SetPersistentDataDir(data.string());
}

bool MenuOpen() { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main); }

// Runs frames until the menu is open; returns the frames taken, or -1 on a start-up error or the cap.
int RunToMenu(engine::Platform* platform) {
  GameController* controller = GameLauncher::CreateRoot();
  engine::World& world = engine::World::Current();
  for (int frame = 1; frame <= FrameLimit; ++frame) {
    if (platform) platform->PollEvents();
    world.Frame(FrameStep, platform != nullptr);
    if (platform) platform->Present();
    if (controller->StartupError()) return -1;
    if (MenuOpen()) return frame;
  }
  return -1;
}

void BM_StartupHeadless(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CleanSlate();
    state.ResumeTiming();
    frames = RunToMenu(nullptr);
    if (frames < 0) {
      state.SkipWithError("start-up did not reach the main menu");
      break;
    }
  }
  state.counters["frames"] = frames;
  CleanSlate();
}
BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupWindow(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CleanSlate();
    state.ResumeTiming();
    std::unique_ptr<engine::SdlPlatform> platform;
    try {
      engine::SdlPlatformOptions options;
      options.Hidden = true;
      options.VSync = false;
      platform = std::make_unique<engine::SdlPlatform>(options);
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      break;
    }
    engine::RenderSystem::AttachWindow(*platform,
                                       [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
    frames = RunToMenu(platform.get());
    state.PauseTiming();
    engine::World::Reset();
    engine::RenderSystem::DetachWindow();
    platform.reset();
    state.ResumeTiming();
    if (frames < 0) {
      state.SkipWithError("start-up did not reach the main menu");
      break;
    }
  }
  state.counters["frames"] = frames;
  CleanSlate();
}
BENCHMARK(BM_StartupWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every table of the Config bundle read, parsed and registered, from a fresh resource service.
void BM_TableLoading(benchmark::State& state) {
  for (auto _ : state) {
    CleanSlate();
    RegisterAssetTypes();
    engine::World::Create("Resources")->AddComponent<ResourcesService>();
    auto start = Clock::now();
    engine::Service<ConfigService>().PreLoad();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  CleanSlate();
}
BENCHMARK(BM_TableLoading)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

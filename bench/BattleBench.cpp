// Battle simulation cost: frames with many soldiers walking and fighting on
// many paths (per soldier, so linear growth shows), the 40-tower six-side
// stress map, a frame with render submission on an offscreen GL context, the
// peak memory of a 10k-soldier battle, and whole levels played headless by
// bots on every side.
#include "bench/BenchGame.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/RoleServices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

using namespace siege;
using namespace siege::bench;

constexpr float FrameStep = 1.0f / 60.0f;
constexpr int MeasuredFrames = 120;

void ReportPerSoldier(benchmark::State& state, const BattleSetUp& setUp, size_t allocationsBefore) {
  state.counters["soldiers_at_start"] = setUp.Soldiers;
  state.counters["soldiers_at_end"] = static_cast<double>(engine::Service<RoleServices>().ActiveCount());
  state.counters["paths"] = setUp.Paths;
  state.counters["failed_links"] = setUp.FailedLinks;
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["ns_per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * setUp.Soldiers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, const BattleSetUp& setUp) {
  engine::World& world = engine::World::Current();
  // One frame first, so that the contact pass has seen every soldier once before timing.
  world.Frame(FrameStep, false);
  size_t allocations = AllocationCount();
  for (auto _ : state) world.Frame(FrameStep, false);
  ReportPerSoldier(state, setUp, allocations);
}

void BM_BattleFrame(benchmark::State& state) {
  FreshGame();
  LevelConfig level;
  const int soldiers = static_cast<int>(state.range(0));
  BattleSetUp setUp = StartBattle(PairedMap(soldiers), soldiers, level);
  RunFrames(state, setUp);
  EndGame();
}
BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

// 40 towers, six sides, 50,000 or 100,000 soldiers on 60 paths of very different lengths.
void BM_StressBattle(benchmark::State& state) {
  FreshGame();
  LevelConfig level;
  BattleSetUp setUp = StartBattle(StressMap(), static_cast<int>(state.range(0)), level);
  RunFrames(state, setUp);
  EndGame();
}
BENCHMARK(BM_StressBattle)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(MeasuredFrames);

// Peak resident memory of the whole process over a 10k-soldier battle. Run it in a process
// of its own (scripts/bench does): earlier benchmarks leave the heap large.
void BM_PeakMemory(benchmark::State& state) {
  ResetPeakResident();
  const int soldiers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    FreshGame();
    LevelConfig level;
    StartBattle(PairedMap(soldiers), soldiers, level);
    for (int frame = 0; frame < MeasuredFrames; ++frame) engine::World::Current().Frame(FrameStep, false);
    state.counters["peak_rss_mb"] = ResidentMiB("VmHWM");
    EndGame();
  }
}
BENCHMARK(BM_PeakMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Simulation plus render submission, as a window build runs a battle frame: soldiers carry
// their drawn parts and the world's draw phase fills the instanced queue. The queue then goes
// to GL once, outside the timing, for the draw-call count: on a machine without a GPU the GL
// calls run the software rasteriser on this thread, which is not the game's cost.
void BM_BattleFrameWithRender(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<engine::SdlPlatform> platform;
  try {
    engine::SdlPlatformOptions options;
    options.Hidden = true;
    options.VSync = false;
    platform = std::make_unique<engine::SdlPlatform>(options);
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return;
  }
  engine::RenderSystem::AttachWindow(*platform);
  FreshGame();
  LevelConfig level;
  const int soldiers = static_cast<int>(state.range(0));
  BattleSetUp setUp = StartBattle(PairedMap(soldiers), soldiers, level);
  engine::World& world = engine::World::Current();
  engine::RenderSystem& render = engine::RenderSystem::Of(world);
  const auto viewport = platform->Viewport();
  world.Frame(FrameStep, true);
  for (auto _ : state) world.Frame(FrameStep, true);
  render.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  state.counters["draw_calls"] = render.LastDrawCalls();
  state.counters["planned_draw_calls"] = render.PlannedDrawCalls();
  state.counters["instances"] = static_cast<double>(render.InstanceCount());
  state.counters["soldiers_at_start"] = setUp.Soldiers;
  EndGame();
  engine::RenderSystem::DetachWindow();
  platform.reset();
}
BENCHMARK(BM_BattleFrameWithRender)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(60);

// Simulated seconds per wall second of three campaign levels: early (10002), middle (10025) and late (10050).
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_WholeLevel(benchmark::State& state) {
  // As the headless bots run: sounds run their course, silent, with no device to ask.
  engine::AudioDevice::Open(engine::AudioDevice::Request::Silent);
  double simulated = 0.0;
  double wall = 0.0;
  double cpu = 0.0;
  for (auto _ : state) {
    engine::Object* root = FreshGame();
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuSeconds();
    auto results =
        BattleAutoplay::PlayLevels(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), *root);
    cpu += ThreadCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& row : results) simulated += row.Seconds;
  }
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["cpu_times_real_time"] = cpu > 0.0 ? simulated / cpu : 0.0;
  EndGame();
  engine::AudioDevice::Close();
}
BENCHMARK(BM_WholeLevel)->Arg(10002)->Arg(10025)->Arg(10050)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

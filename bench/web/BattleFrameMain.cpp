// siegeline-battle-bench: the benchmarks' 2,000-soldier battle (bench/BenchGame)
// run and drawn in the browser, one frame per animation frame, for
// bench/web/measure.js. It reports the CPU time of each frame (simulation,
// render submission and the WebGL calls) and the time between frames.
#include "bench/BenchGame.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <vector>

namespace {

constexpr int Soldiers = 2000;
// These frames run and draw like the others but are not recorded.
constexpr int WarmUpFrames = 30;
constexpr int MeasuredFrames = 300;
// A fixed step keeps the simulated time the same at any display rate: 330 frames make 5.5 seconds.
constexpr float FrameStep = 1.0f / 60.0f;

struct BenchRun {
  std::unique_ptr<engine::SdlPlatform> platform;
  std::vector<double> cpuMs;
  std::vector<double> intervalMs;
  double lastStart = 0.0;
  int frame = 0;
  int soldiers = 0;
};

// clang-format off
EM_JS(void, siegeline_bench_report, (const double* cpu, const double* interval, int count, int soldiers), {
  Module.siegelineBench = {
    soldiers: soldiers,
    cpuMs: Array.from(HEAPF64.subarray(cpu >> 3, (cpu >> 3) + count)),
    intervalMs: Array.from(HEAPF64.subarray(interval >> 3, (interval >> 3) + count)),
  };
});
// clang-format on

void Frame(void* argument) {
  auto* run = static_cast<BenchRun*>(argument);
  // Taken before the events are polled, and end after Present, so the CPU time covers the whole
  // body of the frame.
  const double start = emscripten_get_now();
  run->platform->PollEvents();
  engine::World::Current().Frame(FrameStep, true);
  run->platform->Present();
  const double end = emscripten_get_now();
  if (run->frame >= WarmUpFrames) {
    run->cpuMs.push_back(end - start);
    // Start to start, so it includes the browser's wait between frames. It needs a previous frame,
    // which holds while WarmUpFrames is at least 1.
    run->intervalMs.push_back(start - run->lastStart);
  }
  // Also updated during warm-up: the first recorded interval, at frame 30, is measured from the
  // start of frame 29.
  run->lastStart = start;
  if (++run->frame < WarmUpFrames + MeasuredFrames) return;
  emscripten_cancel_main_loop();
  // The script copies both arrays during the call, so it keeps no view of the vectors. It shifts
  // the byte addresses by 3 to index doubles: 4096 becomes 512.
  siegeline_bench_report(run->cpuMs.data(), run->intervalMs.data(), static_cast<int>(run->cpuMs.size()), run->soldiers);
}

}  // namespace

int main() {
  // On the heap because the frame callback goes on using it after main's stack is unwound.
  auto* run = new BenchRun();
  engine::SdlPlatformOptions options;
  double width = 0.0;
  double height = 0.0;
  // If the canvas has no measurable width, the platform options keep their default size.
  if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS && width >= 1.0) {
    options.Width = static_cast<int>(width);
    options.Height = static_cast<int>(height);
  }
  run->platform = std::make_unique<engine::SdlPlatform>(options);
  engine::RenderSystem::AttachWindow(*run->platform);
  siege::bench::FreshGame();
  siege::LevelConfig level;
  run->soldiers = siege::bench::StartBattle(siege::bench::PairedMap(Soldiers), Soldiers, level).Soldiers;
  // A rate of 0 means one call per animation frame. The last argument makes the call leave main by
  // a throw, so the return below is not reached.
  emscripten_set_main_loop_arg(Frame, run, 0, true);
  return 0;
}

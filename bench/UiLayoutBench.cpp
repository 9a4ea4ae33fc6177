// Cost of the UI's per-frame work: laying out text, recording a tree into a
// draw list, and a whole UI frame (update, transitions, draw list) with the
// busiest window, the main menu, open as the real start-up leaves it.
#include "bench/BenchGame.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextLayout.h"
#include "src/ui/UiServices.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UiTextLayoutWrapped(benchmark::State& state) {
  engine::UiTextLayout::Options options;
  options.FontSize = 32.0f;
  options.MaxWidth = 400.0f;
  options.Rich = true;
  const std::string text = "[color=#FBBF24]Gold[/color] doubles after a victory. 胜利后金币翻倍，快来试试吧！";
  for (auto _ : state) benchmark::DoNotOptimize(engine::UiTextLayout::Layout(text, options));
}
BENCHMARK(BM_UiTextLayoutWrapped);

void BM_UiDrawListOfButtons(benchmark::State& state) {
  auto root = std::make_shared<engine::UiComponent>();
  for (int i = 0; i < state.range(0); ++i) {
    auto button = std::make_shared<engine::UiComponent>();
    button->SetXY(static_cast<float>(i % 5) * 140.0f, static_cast<float>(i / 5) * 90.0f);
    auto bg = std::make_shared<engine::UiGraph>();
    bg->DrawRoundRect(130.0f, 80.0f, engine::UiColor(0.13f, 0.77f, 0.37f, 1.0f), 24.0f);
    button->AddChild(bg);
    root->AddChild(button);
  }
  engine::UiDrawList list;
  for (auto _ : state) {
    list.Clear();
    root->Draw(list, glm::mat3(1.0f), 1.0f, false);
    benchmark::DoNotOptimize(list.Commands().data());
  }
}
BENCHMARK(BM_UiDrawListOfButtons)->Arg(50)->Arg(500);

void BM_UiBusiestWindow(benchmark::State& state) {
  siege::bench::FreshGame();
  if (!engine::Service<siege::UiServices>().IsWindowOpen(siege::UiEnum::Panel_Main)) {
    state.SkipWithError("the main menu is not open after start-up");
    siege::bench::EndGame();
    return;
  }
  engine::UiSystem& ui = engine::UiSystem::Ensure();
  constexpr float FrameStep = 1.0f / 60.0f;
  // A phone-sized frame: 1080 pixels across the 750-unit design width.
  constexpr float PixelScale = 1080.0f / 750.0f;
  size_t commands = 0;
  for (auto _ : state) {
    ui.LateFrame(FrameStep, FrameStep);
    ui.BuildDrawList(PixelScale);
    commands = ui.DrawList().Commands().size();
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
  siege::bench::EndGame();
}
BENCHMARK(BM_UiBusiestWindow)->Unit(benchmark::kMillisecond);

}  // namespace

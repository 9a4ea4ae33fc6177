// Cost of the UI's per-frame work: laying out text and recording a tree into a draw list.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextLayout.h"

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

}  // namespace

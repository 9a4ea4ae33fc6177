// Cost of the soldier power-up window in a started game: opening it (texts,
// levels, fight values and prices of the three panels) and closing it again,
// and the refresh every panel runs when the gold changes.
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "tests/support/TestContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace siege;

void StartGame() {
  siege::test::FreshContext();
  engine::Time::Reset();
  engine::Random::Seed(7);
  engine::Log::SetConsole(false);
  engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  std::filesystem::path data = std::filesystem::temp_directory_path() / "siegeline-bench-powerup";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::AppPaths::SetPersistentDataDir(data.string());
  AutoplayLauncher::StartGame();
}

void BM_PowerUpWindowOpenAndClose(benchmark::State& state) {
  StartGame();
  UiServices& ui = engine::Service<UiServices>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui.OpenWindow(UiEnum::Panel_PowerUp, UiLayer::Low, UiPackageEnum::Main));
    ui.CloseWindow(UiEnum::Panel_PowerUp);
  }
  siege::test::FreshContext();
}
BENCHMARK(BM_PowerUpWindowOpenAndClose)->Unit(benchmark::kMicrosecond);

void BM_PowerUpWindowGoldChange(benchmark::State& state) {
  StartGame();
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_PowerUp, UiLayer::Low, UiPackageEnum::Main);
  engine::World::Current().Frame(1.0f / 60.0f, false);
  for (auto _ : state) EventServices::Broadcast(CustomEventType::RefreshGold);
  siege::test::FreshContext();
}
BENCHMARK(BM_PowerUpWindowGoldChange)->Unit(benchmark::kMicrosecond);

}  // namespace

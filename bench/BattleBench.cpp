// Battle simulation cost: frames with many soldiers walking and fighting on
// many paths, and whole levels played headless by bots on every side.
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"
#include "src/shell/AssetTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace siege;

constexpr float PathLength = 120.0f;
// About one soldier per unit of path on each side, as steady production spaces them.
constexpr int SoldiersPerPath = 100;

engine::Object* FreshGame() {
  engine::SingletonRegistry::TearDownAll();
  engine::World::Reset();
  engine::Time::Reset();
  engine::Random::Seed(7);
  engine::Log::SetConsole(false);
  engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  // The start-up reads and writes a save; a bench run must never touch the player's own.
  std::filesystem::path data = std::filesystem::temp_directory_path() / "siegeline-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::AppPaths::SetPersistentDataDir(data.string());
  return BattleAutoplay::StartGame();
}

// Pairs of enemy towers far apart, both sending, with soldiers spread along each path.
void SpawnArmies(int soldiers, LevelConfig& level) {
  int pathCount = std::max(1, soldiers / SoldiersPerPath);
  level.LevelId = 10099;
  for (int p = 0; p < pathCount; ++p) {
    BuildStartData a, b;
    a.BuildId = 2 * p + 1;
    b.BuildId = 2 * p + 2;
    a.GroupType = GroupType::One;
    b.GroupType = GroupType::Two;
    a.StartNum = b.StartNum = 60;
    a.Pos = glm::vec3(3.0f * p, 0.0f, 0.0f);
    b.Pos = glm::vec3(3.0f * p, 0.0f, PathLength);
    a.CanLinkBuildId = {b.BuildId};
    b.CanLinkBuildId = {a.BuildId};
    level.BuildStartDatas.push_back(a);
    level.BuildStartDatas.push_back(b);
  }
  BattleServices::Instance().SetAIProperty({2}, {1});
  LevelServices::Instance().CurLevelConfigPtr = &level;
  LevelServices::Instance().DoStartLevel(true);
  // Towers stop producing so that the soldier count stays what the benchmark asks for.
  BuildServices::Instance().Pause(true);
  BattlePathServices& paths = BattlePathServices::Instance();
  const auto& towers = BuildServices::Instance().AllBuild();
  for (size_t i = 0; i + 1 < towers.size(); i += 2) {
    paths.AddBattlePath(towers[i].second, towers[i + 1].second);
    paths.AddBattlePath(towers[i + 1].second, towers[i].second);
  }
  int spawned = 0;
  for (size_t i = 0; spawned < soldiers; i = (i + 1) % towers.size()) {
    BuildAI* tower = towers[i].second;
    BattlePathMeg meg = tower->AllPtah.front().second;
    RoleAI* role = RoleServices::Instance().ShowRole(
        meg, BattleServices::Instance().GetRoleSkinMeg(tower->MyGroupType(), RoleType::Infantry), RoleType::Infantry,
        1000.0);
    // Each side fills its own half, so the armies meet in the middle and fight there.
    role->Advance(PathLength * 0.5f * static_cast<float>(spawned / static_cast<int>(towers.size())) /
                  static_cast<float>(soldiers / towers.size() + 1));
    ++spawned;
  }
}

void BM_BattleFrame(benchmark::State& state) {
  FreshGame();
  LevelConfig level;
  int soldiers = static_cast<int>(state.range(0));
  SpawnArmies(soldiers, level);
  engine::World& world = engine::World::Current();
  for (auto _ : state) world.Frame(1.0f / 60.0f, false);
  size_t active = RoleServices::Instance().ActiveCount();
  state.counters["soldiers_at_end"] = static_cast<double>(active);
  state.counters["ns_per_soldier"] = benchmark::Counter(static_cast<double>(state.iterations()) * soldiers,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::SingletonRegistry::TearDownAll();
  engine::World::Reset();
}
BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_WholeLevel(benchmark::State& state) {
  double simulated = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    engine::Object* root = FreshGame();
    auto start = std::chrono::steady_clock::now();
    auto results =
        BattleAutoplay::PlayLevels(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), *root);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& row : results) simulated += row.Seconds;
  }
  state.counters["times_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
  engine::SingletonRegistry::TearDownAll();
  engine::World::Reset();
}
BENCHMARK(BM_WholeLevel)->Arg(10002)->Arg(10006)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

/*
 * Builds the battles that the benchmarks time and reads the process's peak memory. FreshGame
 * starts a game on an emptied data folder with a fixed random seed, PairedMap or StressMap
 * describes towers and links as plain data, and StartBattle turns that into a running level with
 * soldiers already spread along its paths. Order matters: StartBattle uses the services of a
 * started game, and the level record it fills must outlive the battle, up to EndGame.
 * ResetPeakResident belongs before a battle and ResidentMiB after its frames.
 */
#include "bench/BenchGame.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "tests/support/TestContext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace siege::bench {
namespace {

constexpr float PairPathLength = 120.0f;
constexpr float PairSpacing = 3.0f;
// About one soldier per unit of path on each side, as steady production spaces them.
constexpr int SoldiersPerPair = 100;
constexpr int StressTowers = 40;
constexpr int StressSides = 6;
constexpr float StressRadius = 1000.0f;
constexpr int TowerStart = 60;
constexpr double SoldierStrength = 1000.0;
constexpr int BenchLevelId = 10099;

BuildStartData Tower(int id, GroupType side, glm::vec3 at) {
  BuildStartData tower;
  tower.BuildId = id;
  tower.GroupType = side;
  tower.StartNum = TowerStart;
  tower.Pos = at;
  return tower;
}

// Returns a pointer into the tower's own path list, or null if the tower has no such path.
// StartBattle copies the view at once instead of keeping the pointer.
const BattlePathMeg* SendingView(BuildAI& tower, int pathId) {
  for (const auto& [id, meg] : tower.AllPath) {
    if (id == pathId) return &meg;
  }
  return nullptr;
}

}  // namespace

engine::Object* FreshGame() {
  siege::test::FreshContext();
  engine::Time::Reset();
  engine::Random::Seed(7);
  engine::Log::SetConsole(false);
  engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  // The start-up reads and writes a save; a bench run must never touch the player's own.
  std::filesystem::path data = std::filesystem::temp_directory_path() / "siegeline-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // Both folders must be set before StartGame, which reads from them.
  engine::AppPaths::SetPersistentDataDir(data.string());
  return AutoplayLauncher::StartGame();
}

void EndGame() { siege::test::FreshContext(); }

// Links hold positions in Towers, not tower ids: the first pair has ids 1 and 2 but link (0, 1).
// 1,000 soldiers give 10 pairs, and fewer than 100 still give one.
BattleMap PairedMap(int soldiers) {
  BattleMap map;
  int pairs = std::max(1, soldiers / SoldiersPerPair);
  for (int p = 0; p < pairs; ++p) {
    float x = PairSpacing * static_cast<float>(p);
    map.Towers.push_back(Tower(2 * p + 1, GroupType::One, glm::vec3(x, 0.0f, 0.0f)));
    map.Towers.push_back(Tower(2 * p + 2, GroupType::Two, glm::vec3(x, 0.0f, PairPathLength)));
    map.Links.emplace_back(2 * p, 2 * p + 1);
  }
  return map;
}

BattleMap StressMap() {
  BattleMap map;
  for (int i = 0; i < StressTowers; ++i) {
    float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(StressTowers);
    auto side = static_cast<GroupType>(1 + i % StressSides);
    map.Towers.push_back(
        Tower(i + 1, side, glm::vec3(StressRadius * std::cos(angle), 0.0f, StressRadius * std::sin(angle))));
  }
  // Neighbours and opposite towers always differ in side (40 is no multiple of 6, 20 neither).
  for (int i = 0; i < StressTowers; ++i) map.Links.emplace_back(i, (i + 1) % StressTowers);
  // Half the ring is enough, since the other half would repeat the same links. With the 40
  // neighbour links this makes 60.
  for (int i = 0; i < StressTowers / 2; ++i) map.Links.emplace_back(i, i + StressTowers / 2);
  return map;
}

BattleSetUp StartBattle(const BattleMap& map, int soldiers, LevelConfig& level, bool produce) {
  level.LevelId = BenchLevelId;
  level.BuildStartDatas = map.Towers;
  for (const auto& [a, b] : map.Links) {
    level.BuildStartDatas[a].CanLinkBuildId.push_back(map.Towers[b].BuildId);
    level.BuildStartDatas[b].CanLinkBuildId.push_back(map.Towers[a].BuildId);
  }
  std::vector<int> sides;
  std::vector<int> levels;
  for (int side = 2; side <= StressSides; ++side) {
    sides.push_back(side);
    levels.push_back(1);
  }
  engine::Service<BattleServices>().SetAIProperty(sides, levels);
  // The service keeps a pointer to the caller's record, so it must not go out of scope while the
  // battle runs.
  engine::Service<LevelServices>().CurLevelConfigPtr = &level;
  engine::Service<LevelServices>().DoStartLevel(true);
  // In a battle, as the start button and the camera's arrival leave it: the menu is closed and
  // its tile pre-loading stops.
  engine::Service<BattleHooks>().Window().ClosePanelMain();
  engine::Service<BattleServices>().SetGameType(GameType::Battle);
  if (!produce) engine::Service<BuildServices>().Pause(true);

  BattleSetUp result;
  BattlePathServices& paths = engine::Service<BattlePathServices>();
  BuildServices& builds = engine::Service<BuildServices>();
  struct End {
    BuildAI* Tower;
    BattlePathMeg View;
    float Half;
    int Count = 0;
    int Placed = 0;
  };
  std::vector<End> ends;
  float totalLength = 0.0f;
  for (const auto& [a, b] : map.Links) {
    BuildAI* ta = nullptr;
    BuildAI* tb = nullptr;
    // A path must be added from both ends. If a tower is not found or either direction is refused,
    // the link counts as failed and gets no soldiers.
    bool ok = builds.GetBuildAI(map.Towers[a].BuildId, ta) && builds.GetBuildAI(map.Towers[b].BuildId, tb) &&
              paths.AddBattlePath(ta, tb) && paths.AddBattlePath(tb, ta);
    if (!ok) {
      ++result.FailedLinks;
      continue;
    }
    ++result.Paths;
    int id = ta->AllPath.back().first;
    float half = 0.5f * glm::length(tb->Pos() - ta->Pos());
    ends.push_back({ta, *SendingView(*ta, id), half});
    ends.push_back({tb, *SendingView(*tb, id), half});
    totalLength += 2.0f * half;
  }
  // Without a path, the share and the modulo below would divide by zero.
  if (ends.empty()) return result;
  int given = 0;
  for (End& end : ends) {
    // Each end's share follows its path length. For 1,000 soldiers on 10 pairs, 20 ends of 60
    // units each get 1000 * 60 / 1200 = 50.
    end.Count = static_cast<int>(static_cast<float>(soldiers) * end.Half / totalLength);
    given += end.Count;
  }
  // Hands out what rounding down left over, one per end from the first: 7 soldiers on one pair
  // become 3 and 3, then 4 and 3.
  for (size_t i = 0; given < soldiers; i = (i + 1) % ends.size(), ++given) ++ends[i].Count;
  // Round robin over the path ends, as towers sending at once interleave their soldiers.
  RoleServices& roles = engine::Service<RoleServices>();
  for (bool placing = true; placing;) {
    placing = false;
    for (End& end : ends) {
      if (end.Placed >= end.Count) continue;
      placing = true;
      RoleAI* role = roles.ShowRole(
          end.View, engine::Service<BattleServices>().GetRoleSkinMeg(end.Tower->MyGroupType(), RoleType::Infantry),
          RoleType::Infantry, SoldierStrength);
      // Dividing by Count + 1 keeps the front soldier short of the middle, so opposing columns
      // start apart. With 50 on a half of 60, the last one stands at 60 * 49 / 51, about 57.6.
      role->Advance(end.Half * static_cast<float>(end.Placed) / static_cast<float>(end.Count + 1));
      ++end.Placed;
      ++result.Soldiers;
    }
  }
  return result;
}

double ResidentMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    // The value is in kB and stod stops before the unit, so "204800 kB" gives 200. An absent field
    // gives 0.
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0.0;
}

void ResetPeakResident() {
  // Writing 5 here makes Linux reset the peak that VmHWM reports to the current resident size.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace siege::bench

// BenchGame: the set-ups the battle benchmarks share. A fresh game through the
// real start-up in a throw-away data folder, and battle maps made in code:
// enemy towers linked in pairs or in a ring, both ends sending, with soldiers
// already spread along every path so a frame runs at full strength at once.
#pragma once

#include "src/battle/LevelConfig.h"

#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace siege::bench {

// Tears down the previous game and runs the start-up to the main menu; returns the root object.
engine::Object* FreshGame();
void EndGame();

struct BattleMap {
  std::vector<BuildStartData> Towers;
  // Indices into Towers; both ends of every pair send at each other.
  std::vector<std::pair<int, int>> Links;
};

// Pairs of enemy towers 120 apart, one pair per 100 soldiers.
BattleMap PairedMap(int soldiers);
// 40 towers of six sides on a ring, each linked to its two neighbours and the tower opposite.
BattleMap StressMap();

struct BattleSetUp {
  int Paths = 0;
  int FailedLinks = 0;
  int Soldiers = 0;
};

// Starts `map` as the running level (towers paused so the soldier count stays put, unless
// `produce`), links every pair both ways and spreads `soldiers` over the paths in proportion
// to their length, each end filling its own half so the two armies meet in the middle.
BattleSetUp StartBattle(const BattleMap& map, int soldiers, LevelConfig& level, bool produce = false);

// Current resident and peak resident memory of the process in MiB, from /proc/self/status.
double ResidentMiB(const char* field);
// Makes the kernel's peak-resident figure start again from the current size.
void ResetPeakResident();

// Heap allocations made by this process so far (counted by the bench's operator new).
size_t AllocationCount();

}  // namespace siege::bench

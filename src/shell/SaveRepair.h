// SaveRepair: fits a loaded save to today's tables before any service reads
// it. A level id or soldier level from a newer build (or a table an update made
// smaller) becomes the nearest valid one, and a negative gold balance becomes 0,
// each with an error in the log, so no save can stop the game from starting.
#pragma once

#include <vector>

namespace siege {

class SaveRepair {
public:
  // Runs after the tables and the save are loaded, before the services start.
  static void FitToTables();

  // The id of `ids` nearest to `id` (the lower one on a tie); `ids` is not empty.
  static int NearestId(const std::vector<int>& ids, int id);

private:
  static void FitLevelIds();
  static void FitSoldierLevels();
  static void FitGold();
};

}  // namespace siege

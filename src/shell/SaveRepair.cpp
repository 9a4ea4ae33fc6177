/*
 * Corrects loaded player data whose values do not fit the configuration tables. FitToTables runs
 * three separate repairs, for the level ids, the soldier levels and the gold, which read the
 * tables through ConfigService and change PlayerDataServices in place. Values that already fit are
 * neither logged nor written.
 */
#include "src/shell/SaveRepair.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BattleTypes.h"
#include "src/battle/PlayerAIServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/PlayerDataServices.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace siege {
namespace {

void Fit(LocalDataInt& entry, const char* what, int fitted) {
  int stored = entry.Value();
  if (stored == fitted) return;
  engine::Log::Error("The save's {0} {1} is outside today's tables; {2} is used instead", what, stored, fitted);
  entry.SetValue(fitted);
}

}  // namespace

void SaveRepair::FitToTables() {
  FitLevelIds();
  FitSoldierLevels();
  FitGold();
}

int SaveRepair::NearestId(const std::vector<int>& ids, int id) {
  // There is no sensible fallback id, so an empty list throws; FitLevelIds checks for it first to
  // name the table in its message.
  if (ids.empty()) throw std::out_of_range("no ids to choose from");
  int best = ids.front();
  for (int candidate : ids) {
    // Widened to long long because the difference of two ints far apart can overflow an int. With
    // ids 2, 4 and 7, an id of 9 gives 7 and an id of 3 gives 2, whatever the order of the list.
    long long distance = std::llabs(static_cast<long long>(candidate) - id);
    long long bestDistance = std::llabs(static_cast<long long>(best) - id);
    if (distance < bestDistance || (distance == bestDistance && candidate < best)) best = candidate;
  }
  return best;
}

void SaveRepair::FitLevelIds() {
  std::vector<int> ids;
  for (const auto& row : engine::Service<ConfigService>().GetAll<LevelInfoConfig>()) ids.push_back(row->Id);
  if (ids.empty()) throw std::out_of_range("the level table LevelInfoConfig has no rows");
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  Fit(data.NowLevelId, "level id", NearestId(ids, data.NowLevelId.Value()));
  Fit(data.MaxLevelId, "highest level id", NearestId(ids, data.MaxLevelId.Value()));
}

void SaveRepair::FitSoldierLevels() {
  const int rows = static_cast<int>(engine::Service<ConfigService>().GetAll<PlayerRolePropertyConfig>().size());
  // The last rows of the table are not soldier levels and are taken off. The lower limit of 1 also
  // keeps the range valid for std::clamp, which needs its upper bound not to be below its lower
  // one.
  const int top = std::max(1, rows - PlayerAIServices::ExtraPropertyRows);
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  bool changed = false;
  for (auto& [kind, record] : data.LocalRoleDatas.Mutable()) {
    int fitted = std::clamp(record.Level, 1, top);
    if (fitted == record.Level) continue;
    engine::Log::Error("The save's soldier level {0} of the {1} is outside today's tables; {2} is used instead",
                       record.Level, ToString(kind), fitted);
    record.Level = fitted;
    changed = true;
  }
  // The records are edited in place, so one save after the loop covers all the changes.
  if (changed) data.LocalRoleDatas.Save();
}

void SaveRepair::FitGold() {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  if (data.Gold.Value() >= 0) return;
  engine::Log::Error("The save's gold balance {0} is negative; 0 is used instead", data.Gold.Value());
  data.Gold.SetValue(0);
}

}  // namespace siege

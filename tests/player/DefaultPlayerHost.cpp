/*
 * Answers level questions from the config row of the stored level id, looked up afresh on each
 * call so that a changed id takes effect at once. Without a row the callers fall back to the bare
 * id, zero coins or no upgrades.
 */
#include "tests/player/DefaultPlayerHost.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/PlayerDataServices.h"

namespace siege {
namespace {

// May be null, so each caller tests it first.
std::shared_ptr<LevelInfoConfig> CurrentRow() {
  return engine::Service<ConfigService>().TryGet<LevelInfoConfig>(
      engine::Service<PlayerDataServices>().NowLevelId.Value());
}

}  // namespace

int DefaultPlayerHost::CurLevelInfoId() {
  auto row = CurrentRow();
  return row ? row->Id : engine::Service<PlayerDataServices>().NowLevelId.Value();
}

int DefaultPlayerHost::CurLevelCoins() {
  auto row = CurrentRow();
  return row ? row->Coins : 0;
}

std::vector<int> DefaultPlayerHost::CurLevelUpgrades() {
  auto row = CurrentRow();
  return row ? row->Upgrades.Vector() : std::vector<int>();
}

int DefaultPlayerHost::SoldierMaxLevel() {
  auto category = engine::Service<ConfigService>().GetCategory(typeid(PlayerRolePropertyConfig));
  if (!category) return 0;
  // A table of 130 rows gives a highest buyable level of 100.
  return static_cast<int>(category->GetAll().size()) - RowsAboveMaxLevel;
}

void DefaultPlayerHost::TrackEvent(const std::string& name, const std::string& label) {
  engine::Log::Debug("track {0} {1}", name, label);
}

}  // namespace siege

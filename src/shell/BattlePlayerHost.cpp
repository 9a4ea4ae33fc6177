/*
 * Forwards the player services' requests to the level, battle, build, opponent, hook and SDK
 * services, each looked up at the moment of the call. Questions about the current level's table
 * row go through one helper that throws when no row is chosen, so these calls are valid only after
 * a level has been picked. Work on skins and the showcase soldier is handed to ShowcaseRole, and
 * the object pointers are passed through without being stored here.
 */
#include "src/shell/BattlePlayerHost.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/Floor.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/config/LevelInfoConfig.h"
#include "src/shell/ShowcaseRole.h"

#include <stdexcept>

namespace siege {
namespace {

// Returns a reference into the row the level service holds, not a copy, so callers read their
// field at once and don't keep it across a change of level. Throwing names the missing step, where
// a default row would pass made-up coins or upgrades on to the player's data.
const LevelInfoConfig& CurrentRow() {
  const auto& row = engine::Service<LevelServices>().CurInfoConfig;
  if (!row) throw std::logic_error("no level table row is chosen");
  return *row;
}

}  // namespace

int BattlePlayerHost::CurLevelInfoId() { return CurrentRow().Id; }

int BattlePlayerHost::CurLevelCoins() { return CurrentRow().Coins; }

int BattlePlayerHost::GetCurLevelGoldReward() { return engine::Service<LevelServices>().GetCurLevelGoldReward(); }

std::vector<int> BattlePlayerHost::CurLevelUpgrades() { return CurrentRow().Upgrades.Vector(); }

bool BattlePlayerHost::Victory() { return engine::Service<LevelServices>().Victory; }

int BattlePlayerHost::GetLoginFBGoldReward() { return engine::Service<LevelServices>().GetLoginFBGoldReward(); }

void BattlePlayerHost::SetPlayerProperty(RoleType kind, int level) {
  engine::Service<BattleServices>().SetPlayerProperty(kind, level);
}

int BattlePlayerHost::SoldierMaxLevel() { return engine::Service<PlayerAIServices>().SoldierMaxLevel; }

// Pausing and resuming are the same battle call with the flag turned, and the code is handed on
// unchanged both times.
void BattlePlayerHost::PauseBattle(const std::string& code) { engine::Service<BattleServices>().GamePause(true, code); }

void BattlePlayerHost::ResumeBattle(const std::string& code) {
  engine::Service<BattleServices>().GamePause(false, code);
}

// Returns false when the tower is not found or has no Top object; `position` is written only on
// success, so the caller must check the result before using it.
bool BattlePlayerHost::TowerTop(int buildId, glm::vec3& position) {
  BuildAI* tower = nullptr;
  // The order matters: the lookup fills `tower`, and only then is it tested and its Top read.
  if (!engine::Service<BuildServices>().GetBuildAI(buildId, tower) || tower == nullptr || tower->Top == nullptr)
    return false;
  position = tower->Top->GetTransform().Position();
  return true;
}

void BattlePlayerHost::LoadMap(int mapSkinId) { engine::Service<BuildServices>().LoadMap(mapSkinId); }

// False tells the caller that no part was made here; in the GPU case `entity` is left as it came.
bool BattlePlayerHost::CreateSkinModel(SkinType slot, engine::Object* soldier, const std::string& modelId, bool isGpu,
                                       const std::string& /*bundle*/, RoleSkinEntity& entity) {
  // Battle soldiers draw their baked parts through RoleModel; only animator parts are made here.
  if (isGpu) return false;
  return ShowcaseRole::CreatePart(slot, soldier, modelId, entity);
}

void BattlePlayerHost::RetargetSkinModel(RoleSkinEntity& entity, SkinType slot, engine::Object* soldier) {
  ShowcaseRole::Retarget(entity, slot, soldier);
}

engine::Object* BattlePlayerHost::CreateShowcaseRole() { return ShowcaseRole::Create(); }

void BattlePlayerHost::DressRole(engine::Object* role, SkinType slot, const std::string& modelId) {
  ShowcaseRole::Dress(role, slot, modelId);
}

void BattlePlayerHost::TrackEvent(const std::string& name, const std::string& label) {
  // A guide's step index is its event's label, not part of the name.
  if (label.empty()) {
    // An event without a label uses the one-argument call, so no empty label is passed on.
    engine::Service<BattleHooks>().Track().Event(name);
  } else {
    engine::Service<BattleHooks>().Track().Event(name, label);
  }
}

void BattlePlayerHost::PlaySound(int soundId) { engine::Service<BattleHooks>().Sound().PlaySound(soundId); }

void BattlePlayerHost::OpenRatingPage() { engine::Log::Info("rating page requested"); }

void BattlePlayerHost::LoginFB(std::function<void(bool)> done) {
  // The callback is moved into the closure because sign-in may finish after this method has
  // returned.
  engine::Service<SDKHelper>().FbLogin([done = std::move(done)] {
    // Calling an empty std::function throws, so a caller that passes no callback is allowed for
    // here.
    if (done) done(true);
  });
}

}  // namespace siege

/*
 * Gives the battle dialogs their data and actions by passing each call on to the service that owns
 * it. Services are looked up anew on every call, so nothing here holds on to one between calls.
 * Level details come from the level flow's current row, with a fallback while there is none.
 * Fireworks are borrowed from a pool and have to be given back, and a replay is offered before its
 * path need exist.
 */
#include "src/shell/BattleDialogPorts.h"

#include "engine/core/ServiceSet.h"
#include "engine/render/ParticleSystem.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/battle/ReplayRecorder.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/PlayerDataServices.h"
#include "src/resources/ObjectPoolHelper.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/GameController.h"
#include "src/shell/ReplayLauncher.h"

#include <utility>

namespace siege {

// Without a current level row the dialog gets level 1, while Coins falls back to 0, so neither
// caller has to handle a missing row.
int BattleDialogPorts::LevelIndex() const {
  const auto& info = engine::Service<LevelServices>().CurInfoConfig;
  return info ? info->LevelIndex : 1;
}

int BattleDialogPorts::Coins() const {
  const auto& info = engine::Service<LevelServices>().CurInfoConfig;
  return info ? info->Coins : 0;
}

// The level flow's row, as for the title: LastLevelId already names the next level once a victory
// was completed, and the tip would then name the next level's soldier kind.
std::vector<int> BattleDialogPorts::LostTips() const {
  auto row = engine::Service<LevelServices>().CurInfoConfig;
  // LastLevelId is consulted only when the level flow has no row; if the table has none for it
  // either, the tips are an empty list.
  if (!row) row = engine::Service<ConfigService>().Get<LevelInfoConfig>(engine::Service<BattleServices>().LastLevelId);
  return row ? row->LostTips.Vector() : std::vector<int>{};
}

float BattleDialogPorts::ReviveStrengthRate() const { return engine::Service<GameConfigService>().GetFightValueRate(); }

int BattleDialogPorts::NowLevelId() const { return engine::Service<PlayerDataServices>().NowLevelId.Value(); }

void BattleDialogPorts::GamePause(bool isPause, const std::string& code) {
  engine::Service<BattleServices>().GamePause(isPause, code);
}

void BattleDialogPorts::ResetGame() { engine::Service<BattleServices>().ResetGame(); }

void BattleDialogPorts::SetInGamePlayAD(bool value) { engine::Service<BattleServices>().SetInGamePlayAD(value); }

void BattleDialogPorts::LevelComplete(bool victory, int addGold) {
  engine::Service<LevelServices>().LevelComplete(victory, addGold);
}

void BattleDialogPorts::BackToMainMenu() { engine::RequireService<GameController>().BackToMainMenu(); }

void BattleDialogPorts::AddGold(int amount) { engine::Service<PlayerDataServices>().AddGold(amount); }

bool BattleDialogPorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

void BattleDialogPorts::TrackFailLevel(const std::string& levelId) {
  engine::Service<BattleHooks>().Track().FailLevel(levelId);
}

bool BattleDialogPorts::IsHaveAd(const std::string& place) const {
  return engine::Service<SDKHelper>().IsHaveAd(place);
}

// The callback is moved into the ad helper, which then decides when it runs; nothing here calls
// it.
void BattleDialogPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  engine::Service<SDKHelper>().ShowAd(place, std::move(done));
}

// Borrows a firework that the caller gives back through ReturnFirework. The result is null when
// there is no resource service or the pool yields no object, so callers must be ready to show
// none.
engine::Object* BattleDialogPorts::TakeFirework() {
  if (engine::FindService<ResourcesService>() == nullptr) return nullptr;
  engine::Object* firework =
      engine::FindService<ResourcesService>()->GetObjFromBundlePool("VFX_Hanabi02", ToString(AssetsBundles::UiEffect));
  if (firework == nullptr) return nullptr;
  // Scale and playback are set on every take, so the effect does not depend on the state in which
  // a pooled object arrives.
  firework->GetTransform().SetLocalScale(glm::vec3(FireworkScale));
  std::vector<engine::ParticleSystem*> particles;
  firework->GetComponentsInChildren(particles);
  for (engine::ParticleSystem* particle : particles) particle->Play();
  return firework;
}

// Accepts null, so whatever TakeFirework returned can be passed back unchecked.
void BattleDialogPorts::ReturnFirework(engine::Object* firework) {
  if (firework != nullptr) engine::Service<ObjectPoolHelper>().Push(firework);
}

// The window opens in the frame that decides the battle, while its record is still being closed.
bool BattleDialogPorts::CanWatchReplay() const {
  // A running recording is enough, since LastPath can still be empty at that moment; once
  // recording has stopped, a path must exist.
  const ReplayRecorder& recorder = engine::Service<ReplayRecorder>();
  return recorder.Recording() || !recorder.LastPath().empty();
}

// The path is read when the replay is asked for, not when CanWatchReplay answered, because that
// answer may have come before the record had a path.
void BattleDialogPorts::WatchReplay() { ReplayLauncher::WatchInWindow(engine::Service<ReplayRecorder>().LastPath()); }

}  // namespace siege

#include "src/shell/CheckerBattle.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/RoleServices.h"
#include "src/shell/GameController.h"

namespace siege {
namespace {

std::vector<TowerCapture>* history = nullptr;
uint64_t firstStep = 0;

void NoteCapture(GroupType from, GroupType to, BuildAI* tower) {
  if (history) history->push_back({engine::Time::fixedStepCount - firstStep, tower->BuildStartData.BuildId, from, to});
}

}  // namespace

CheckerBattleResult CheckerBattle::Play(int level, int preset, uint64_t seed, PlayerBot& bot,
                                        const LevelConfig* arena) {
  LevelServices& levels = engine::Service<LevelServices>();
  BattleServices& battle = engine::Service<BattleServices>();
  engine::Service<BattleHooks>().PlayerData().SetNowLevelId(level);
  engine::Service<RoleServices>().SentBySide.clear();
  levels.DesignOverride = arena;
  engine::RequireService<GameController>().LoadBattle();
  levels.DesignOverride = nullptr;
  // As the menu's start does: the battle flies in and the menu goes.
  engine::Service<BattleHooks>().Window().ClosePanelMain();
  if (arena) battle.MatchPlayerProperty(GroupType::Two);
  BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Battle); }, MenuLimit);
  // Seeded once the battle is up: the menus before it draw a varying number of times (offers, rewards), which
  // would make a level's games depend on the levels checked before it rather than on the seed alone. The fixed
  // steps start afresh for the same reason: the time left over from earlier frames decides in which frames they
  // fall, and so which production step comes before which decision.
  engine::Random::Seed(seed);
  engine::World::Current().SetFixedAccumulator(0.0f);
  CheckerBattleResult result;
  history = &result.History;
  firstStep = engine::Time::fixedStepCount;
  const EventCallBack<GroupType, GroupType, BuildAI*> listener(&NoteCapture);
  EventServices::AddListener(CustomEventType::BuildChangeGroup, listener);
  const int64_t firstFrame = engine::Time::frameCount;
  bot.Preset = preset;
  bot.Begin();
  result.Decided = BattleAutoplay::RunUntil([&] { return levels.Decided; }, TimeLimit);
  bot.End();
  EventServices::RemoveListener(CustomEventType::BuildChangeGroup, listener);
  history = nullptr;
  result.Won = result.Decided && levels.Victory;
  // Whole frames: the float clock's rounding grows with the time the process has been running.
  result.Seconds =
      static_cast<double>(engine::Time::frameCount - firstFrame) * static_cast<double>(BattleAutoplay::FrameStep);
  result.Sent = engine::Service<RoleServices>().SentBySide[GroupType::One];
  levels.LevelComplete(result.Won, 0);
  BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Main); }, MenuLimit);
  return result;
}

}  // namespace siege

#include "src/battle/PlayerBot.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/ReplayRecorder.h"

#include <algorithm>

namespace siege {

std::unique_ptr<PlayerAI> PlayerBot::MakeBrain(int preset, PlayerAI::Actions& actions) {
  PlayerAIData data;
  data.GroupType = GroupType::One;
  data.AiDataType = AiDataType::Inside;
  const auto& presets = engine::Service<GameConfigService>().GameAILevelConfig->PlayerAiDatas;
  data.AILevel = std::clamp(preset, 0, static_cast<int>(presets.size()) - 1);
  auto brain = std::make_unique<PlayerAI>();
  brain->ActsForPlayer = true;
  brain->actions = &actions;
  brain->Init(data);
  return brain;
}

void PlayerBot::Begin() {
  brain = MakeBrain(Preset, *this);
  memory.Forget();
  gathered = 0.0f;
}

void PlayerBot::End() { brain.reset(); }

void PlayerBot::Update(float dt) {
  if (!brain || engine::Service<BattleServices>().IsPause() || !engine::FindService<InputController>()) return;
  if (gathered < PlayerAIServices::UpdateTime) {
    gathered += dt;
    return;
  }
  // The bot is the player: what its decisions draw is the player's input, so a replay can skip it.
  const uint64_t draws = engine::Random::Draws();
  memory.Think(*brain, gathered);
  engine::Service<ReplayRecorder>().PlayerDrew(draws);
  gathered = 0.0f;
}

glm::vec2 PlayerBot::Screen(const glm::vec3& world) const {
  return glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(world));
}

PlayerBot::Gesture PlayerBot::LinkGesture(const BuildAI& from, const BuildAI& target) {
  return {from.Pos(), (from.Pos() + target.Pos()) * 0.5f, target.Pos()};
}

std::optional<PlayerBot::Gesture> PlayerBot::WithdrawGesture(const BuildAI& from, const BuildAI& target) {
  glm::vec3 a = from.Pos();
  glm::vec3 b = target.Pos();
  glm::vec3 along = b - a;
  along.y = 0.0f;
  if (glm::length(along) <= 0.0f) return std::nullopt;
  along = glm::normalize(along);
  glm::vec3 across(-along.z, 0.0f, along.x);
  // The player's half of a two-way path ends in the middle, so swipe across the first quarter then.
  float at = 0.5f;
  PathDirType dir = engine::Service<BattlePathServices>().GetBattlePathMeg(&from, &target);
  if (dir == PathDirType::Subtend) at = 0.3f;
  glm::vec3 point = a + (b - a) * at;
  return Gesture{point - across * SwipeHalfWidth, point, point + across * SwipeHalfWidth};
}

void PlayerBot::Play(const Gesture& gesture) {
  Touch.TouchAreaBegin(Screen(gesture[0]));
  Touch.TouchAreaMove(Screen(gesture[1]));
  Touch.TouchAreaMove(Screen(gesture[2]));
  Touch.TouchAreaEnd(Screen(gesture[2]));
}

bool PlayerBot::Link(BuildAI* from, BuildAI* target) {
  ++Drags;
  Play(LinkGesture(*from, *target));
  return true;
}

void PlayerBot::Withdraw(BuildAI* from, BuildAI* target) {
  ++Swipes;
  if (std::optional<Gesture> swipe = WithdrawGesture(*from, *target)) Play(*swipe);
}

}  // namespace siege

#include "src/battle/PlayerBot.h"

#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/PlayerAIServices.h"

#include <algorithm>

namespace siege {

void PlayerBot::Begin() {
  PlayerAIData data;
  data.GroupType = GroupType::One;
  data.AiDataType = AiDataType::Inside;
  const auto& presets = GameConfigService::Instance().GameAILevelConfig->PlayerAiDatas;
  data.AILevel = std::clamp(Preset, 0, static_cast<int>(presets.size()) - 1);
  brain = std::make_unique<PlayerAI>();
  brain->ActsForPlayer = true;
  brain->actions = this;
  brain->Init(data);
  gathered = 0.0f;
}

void PlayerBot::End() { brain.reset(); }

void PlayerBot::Update(float dt) {
  if (!brain || BattleServices::Instance().IsPause() || !InputController::Instance) return;
  if (gathered < PlayerAIServices::UpdateTime) {
    gathered += dt;
    return;
  }
  brain->Update(gathered);
  gathered = 0.0f;
}

glm::vec2 PlayerBot::Screen(const glm::vec3& world) const {
  return glm::vec2(CameraController::Instance->WorldToScreenPoint(world));
}

bool PlayerBot::Link(BuildAI* from, BuildAI* target) {
  ++Drags;
  Touch.TouchAreaBegin(Screen(from->Pos()));
  glm::vec3 middle = (from->Pos() + target->Pos()) * 0.5f;
  Touch.TouchAreaMove(Screen(middle));
  Touch.TouchAreaMove(Screen(target->Pos()));
  Touch.TouchAreaEnd(Screen(target->Pos()));
  return true;
}

void PlayerBot::Withdraw(BuildAI* from, BuildAI* target) {
  ++Swipes;
  glm::vec3 a = from->Pos();
  glm::vec3 b = target->Pos();
  glm::vec3 along = b - a;
  along.y = 0.0f;
  if (glm::length(along) <= 0.0f) return;
  along = glm::normalize(along);
  glm::vec3 across(-along.z, 0.0f, along.x);
  // The player's half of a two-way path ends in the middle, so swipe across the first quarter then.
  float at = 0.5f;
  PathDirType dir = BattlePathServices::Instance().GetBattlePathMeg(from, target);
  if (dir == PathDirType::Subtend) at = 0.3f;
  glm::vec3 point = a + (b - a) * at;
  Touch.TouchAreaBegin(Screen(point - across * SwipeHalfWidth));
  Touch.TouchAreaMove(Screen(point));
  Touch.TouchAreaMove(Screen(point + across * SwipeHalfWidth));
  Touch.TouchAreaEnd(Screen(point + across * SwipeHalfWidth));
}

}  // namespace siege

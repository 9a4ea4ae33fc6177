/*
 * Creates the sides of a battle, hands them gathered time in steps and reads the standings from
 * their tower lists. StartCreateAis appends to the list without emptying it, so Recycle belongs
 * between two battles. Player points into that owned list and is valid only until Recycle.
 */
#include "src/battle/PlayerAIServices.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "src/config/ConfigService.h"
#include "src/config/PlayerRolePropertyConfig.h"

namespace siege {

void PlayerAIServices::InitData() {
  SoldierMaxLevel =
      static_cast<int>(engine::Service<ConfigService>().GetAll<PlayerRolePropertyConfig>().size()) - ExtraPropertyRows;
}

void PlayerAIServices::StartCreateAis(const LevelConfig& level) {
  // The sides think on a clock that starts with the battle, not with whatever ran before it.
  _tempTime = 0.0f;
  PlayerAIData playerData;
  playerData.AILevel = 0;
  playerData.AiDataType = AiDataType::Inside;
  playerData.GroupType = GroupType::One;
  auto player = std::make_unique<PlayerAI>();
  player->Init(playerData);
  // The plain pointer is taken before the move, which leaves the local owner null.
  Player = player.get();
  _playerAis.push_back(std::move(player));
  for (const PlayerAIData& data : level.PlayerAis) {
    auto ai = std::make_unique<PlayerAI>();
    ai->Init(data);
    _playerAis.push_back(std::move(ai));
  }
}

void PlayerAIServices::Update() {
  // The step runs on the call after the threshold is reached and passes on what was gathered: at
  // 0.2 seconds a frame, three calls collect 0.6 and the fourth hands 0.6 to each side.
  if (_tempTime < UpdateTime) {
    _tempTime += engine::Time::deltaTime;
    return;
  }
  for (const auto& ai : _playerAis) ai->Update(_tempTime);
  _tempTime = 0.0f;
}

std::map<GroupType, float> PlayerAIServices::GetGroupsPoints(int& total) {
  _groupPoints.clear();
  total = 0;
  for (const auto& ai : _playerAis) {
    int points = ai->GetAllBuildPoints();
    _groupPoints[ai->PlayerAiData.GroupType] = static_cast<float>(points);
    total += points;
  }
  return _groupPoints;
}

bool PlayerAIServices::CheckSelf() const { return Player && !Player->MyBuilds.empty(); }

GroupType PlayerAIServices::CheckBattleRate() const {
  GroupType found = GroupType::Zero;
  bool any = false;
  for (const auto& ai : _playerAis) {
    if (ai->MyBuilds.empty()) continue;
    // A second side with towers means the battle is undecided. Zero also comes back when no side
    // owns a tower, so the result alone does not tell the two cases apart.
    if (any) return GroupType::Zero;
    any = true;
    found = ai->PlayerAiData.GroupType;
  }
  return found;
}

void PlayerAIServices::Recycle() {
  _playerAis.clear();
  Player = nullptr;
  _tempTime = 0.0f;
}

}  // namespace siege

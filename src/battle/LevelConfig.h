// LevelConfig: one level's design (towers, opponents, ground, barriers and
// the battle camera's record) with the records inside it. Designs travel in
// the "LevelConfigCategory" asset of bundle "Config"; read-only.
#pragma once

#include "src/base/BattleTypes.h"
#include "src/battle/GameConfigTypes.h"

#include <glm/glm.hpp>

#include <vector>

namespace siege {

struct BuildStartData {
  siege::GroupType GroupType = siege::GroupType::Zero;
  int StartNum = 5;
  RoleType ShowRoleType = RoleType::Infantry;
  TowerGainType TowerType = TowerGainType::Normal;
  int MaxNum = 95;
  glm::vec3 Pos{0.0f};
  int BuildId = 0;
  std::vector<int> CanLinkBuildId;
};

struct MustDoAct {
  int FromBuildId = 0;
  int ToBuildId = 0;
  float NextWaitTime = 0.0f;
};

struct PlayerAIData {
  siege::AiDataType AiDataType = siege::AiDataType::Inside;
  siege::GroupType GroupType = siege::GroupType::Two;
  int AILevel = 0;
  siege::AIData AiData;
  std::vector<MustDoAct> MustDoActs;
};

struct MapPlaneData {
  glm::ivec2 MapSize{0, 0};
  glm::vec3 MapPos{0.0f};
  glm::vec3 MapPosAmend{0.0f};
  GridPlaneStyleType MyStyle = GridPlaneStyleType::General;
  // Indexed [column][row].
  std::vector<std::vector<GridPlaneType>> MyType;

  GridPlaneType GetPlaneType(int x, int y) const { return MyType.at(x).at(y); }
  static bool IsNone(GridPlaneType type);
};

struct BarrierData {
  int Id = 0;
  BarrierType Type = BarrierType::Box;
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};
  glm::vec3 Scale{1.0f};
};

struct CameraSaveData {
  glm::vec3 Position{0.0f};
  glm::vec3 Rotation{0.0f};
  float FieldOfView = 50.0f;
};

struct LevelConfig {
  int LevelId = 0;
  // Language ids of the level's name and tip, shown when the battle begins; 0: none.
  int NameText = 0;
  int TipText = 0;
  std::vector<BuildStartData> BuildStartDatas;
  std::vector<PlayerAIData> PlayerAis;
  MapPlaneData MyMapPlaneData;
  std::vector<BarrierData> BarrierDatas;
  siege::CameraSaveData CameraSaveData;
};

}  // namespace siege

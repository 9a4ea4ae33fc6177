// BuildAI: one tower on the battle map. It grows while it sends nobody,
// shows its number as floors, opens exits at number thresholds, sends one
// soldier per production step along its paths in turn, absorbs arriving
// soldiers and changes side when its number would fall below zero.
// Made and registered by BuildServices; paths come through BattlePathServices.
#pragma once

#include "engine/core/Component.h"
#include "src/base/BattleTypes.h"
#include "src/battle/BattlePathData.h"
#include "src/battle/LevelConfig.h"
#include "src/battle/PropertyData.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {
class BoxCollider;
}

namespace siege {

class Floor;
class Com_BuildMeg;
class RoleAI;

struct BuildData {
  std::vector<Floor*> Builds;
  siege::GroupType GroupType = siege::GroupType::Zero;
  TowerGainType TowerType = TowerGainType::Normal;
};

class BuildAI : public engine::ClonableComponent<BuildAI> {
public:
  siege::BuildStartData BuildStartData;
  siege::BuildData BuildData;
  Floor* Bottom = nullptr;
  Floor* Top = nullptr;
  engine::BoxCollider* Collider = nullptr;
  PropertyData myProperty;
  double HP = 0.0;
  glm::vec3 ActivityTimeConfig{0.0f};
  glm::vec2 ActivityTime{0.0f, 0.0f};
  glm::ivec2 Number{0, 65};
  glm::ivec2 floorNumber{0, 0};
  std::vector<std::function<void()>> NumberAction;
  std::vector<std::function<void(GroupType)>> GroupTypeAction;
  int pathIndex = 0;
  // Outgoing paths by id, in the order they were opened.
  std::vector<std::pair<int, BattlePathMeg>> AllPath;
  std::map<PathFunctionType, std::vector<BuildAI*>> RecordPath;
  double getValue = 0.0;
  int addValue = 0;
  double addHP = 0.0;
  bool changeGroupType = false;
  std::vector<int> ExitState;
  std::vector<int> exitNumberArea;
  // x: index of the last exit in use, y: exits left, z: MaxExit.
  glm::ivec3 exitData{-1, 0, 0};
  Com_BuildMeg* myUiBuildMeg = nullptr;
  int LastCheckNum = 0;
  int NumberChangeType = 0;

  // Set-up and life.
  void Init(const siege::BuildStartData& data);
  void RunTimeInit();
  void Recycle();
  void Update(float dt) override;

  // Number and floors.
  void AddNumber(int value);
  void SetNumber(int value);
  void CreateBuild();
  void AddFloor(FloorBuildType type);
  void RemoveFloor();
  void ChangeFloor();
  float GetBuildY(FloorBuildType type) const;
  void OnChangeFloor();
  void UpdateActivityTime();
  void SetProperty();

  // Exits.
  void UpdateExitState();
  void SetExitState(int index, int state);
  void UpdateExitNumber(bool toUi);
  bool CanAddPath() const;
  int MaxExit() const { return exitData.z; }

  // Paths.
  bool AddPath(const std::shared_ptr<BattlePathData>& pathData, BuildAI* target);
  void RemovePath(int id);
  bool HaveUsePath(int id) const;
  std::vector<int> OnUsePath() const;
  bool GetPathData(BattlePathMeg& meg);
  void ChangeRecordPath(bool isAdd, PathFunctionType type, BuildAI* buildAI);
  void UpdateRecordPath();
  bool IsCanLink(int buildId) const;
  const std::vector<BuildAI*>& AttackPath() { return RecordPath[PathFunctionType::Attack]; }
  const std::vector<BuildAI*>& BeAttackPath() { return RecordPath[PathFunctionType::BeAttack]; }
  const std::vector<BuildAI*>& SelfAddPath() { return RecordPath[PathFunctionType::Aid]; }
  const std::vector<BuildAI*>& BeSelfAddPath() { return RecordPath[PathFunctionType::BeAid]; }

  // Soldiers.
  void UpdateShowRole();
  bool OnJoinRole(RoleAI& role);

  // Side.
  void OnChangeGroupType(GroupType target);
  bool IsGroup(GroupType group) const { return BuildData.GroupType == group; }
  bool IsGroup(const BuildAI& other) const { return BuildData.GroupType == other.BuildData.GroupType; }
  bool IsBuildAI(const BuildAI& other) const { return BuildStartData.BuildId == other.BuildStartData.BuildId; }

  // Opponent hints.
  void CheckNumberChangeType();
  bool IsInNeedOut() const { return NumberChangeType == 1 || NumberChangeType == 2; }
  bool IsInNeedBackUp() const { return NumberChangeType == -1; }

  glm::vec3 Pos() const;
  GroupType MyGroupType() const { return BuildData.GroupType; }
  double FightValue() const;
  bool HavePath() const { return !AllPath.empty(); }

  // Sounds of the tower.
  static constexpr int FloorLostSound = 10009;
  static constexpr int PlayerReinforcedSound = 10016;
  static constexpr int PlayerCapturedSound = 10015;
  static constexpr int PlayerLostSound = 10008;
  // Tutorial steps of the first game.
  static constexpr int GuideLostTwoCode = 8;
  static constexpr int GuideChangeSideCode = 7;
  static constexpr int GuideLostSoldiers = 2;
  // Towers at or below this number count as steady for the opponents.
  static constexpr int SteadyNumberLimit = 10;

private:
  void ShowExitsForSide();
  void ReturnPiece(Floor*& piece);
  bool guideNumberHook = false;
  bool guideSideHook = false;
};

}  // namespace siege

// GameConfigTypes: the records of the battle's tuning assets (content values,
// opponent presets, advertisement boosts, camera presets, clip tables, frame
// rate). Loaded once by GameConfigService from bundle "GameConfig"; read-only.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Asset.h"
#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace siege {

struct TowerColor {
  glm::vec4 StartColor{1.0f};
  glm::vec4 EndColor{1.0f};
};

class GameContentValueConfig : public engine::Asset {
public:
  float ClosestBuildAdsorb = 1.5f;
  std::map<GroupType, TowerColor> TowerColors;
  std::map<PlaneStyle, TowerColor> PlaneColors;
  int OneLevelNum = 10;
  float TowerBottomHeight = 0.6f;
  float TowerFloorHeight = 0.4f;
  std::map<RoleType, float> RoleMoveSpeed;
  std::map<RoleType, std::map<RoleType, float>> RoleToRoleAmend;
  std::map<TowerGainType, float> RoleInBuildAmend;
  std::map<TowerGainType, glm::vec3> ActivityTimeConfig;
  std::map<RoleType, std::vector<int>> ExitNumberArea;
  std::map<SkinType, int> DefaultSkin;
};

// One opponent behaviour record.
struct AIData {
  float StartActTime = 5.0f;
  float ActWaitTime = 2.0f;
  int AttackWeight = 0;
  int SelfAddWeight = 0;
  bool IsKnowSaveLow = false;
  bool IsKnowSpecialTower = false;
  bool IsTryingCutPath = false;
  bool IsDefence = false;
  // The smarter presets: attack only where the arriving soldiers beat the target's number and growth, and
  // the target that falls soonest.
  bool IsLookAhead = false;
  // Count the soldier kinds' counters (and so pick the kind that beats the target).
  bool IsKnowCounters = false;
  // Every tower that can joins the attack on the target the whole side takes soonest.
  bool IsGangUp = false;
  // A tower about to fall stops sending and a neighbour reinforces it.
  bool IsGuardFalling = false;
  // Withdraw a link that no longer pays: an attack that cannot win, help a tower no longer needs.
  bool IsCutUnpaid = false;
  // A tower grows until it produces at its fastest (or is full) before it sends, unless the link takes
  // its target within moments: a bigger tower makes soldiers faster.
  bool IsGrowFirst = false;
};

class GameAILevelConfig : public engine::Asset {
public:
  std::vector<AIData> PlayerAiDatas;
  // The player bot's own strong setting (the checker's strong bot, autoplay); the last preset when absent.
  AIData PlayerBotAiData;
};

class GameADConfig : public engine::Asset {
public:
  float ActivityTimeRate = 1.0f;
  float FightValueRate = 1.0f;
  std::map<SkinType, int> SkinADCount;
  int SkinAD_CD = 0;
  uint16_t AutoGoldValue = 0;
  uint16_t GoldValue = 0;
  uint16_t SuperGoldValue = 0;
  int OpenSuperRewardCount = 0;
  int OpenSuperRewardRate = 0;
};

// One camera view preset.
struct CameraMeg {
  float FieldOfView = 60.0f;
  glm::vec3 Pos{0.0f};
  glm::vec3 Angle{0.0f};
  std::map<CameraType, float> ChangeTime;
  engine::AnimationCurve DefaultAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool MyPos = false;
  engine::AnimationCurve PosAnimationCurve;
  int ShadowDistance = 50;
  bool MyDistance = false;
  engine::AnimationCurve DistanceAnimationCurve;
  bool MyRote = false;
  engine::AnimationCurve RoteAnimaCur;
  bool MyMatrixLerp = false;
  engine::AnimationCurve MatrixLerpAnimaCur;
};

class GameCameraConfig : public engine::Asset {
public:
  std::map<CameraType, CameraMeg> CameraMegs;
  glm::vec2 CameraFieldView{50.0f, 55.0f};
  std::vector<glm::vec3> MainRolePos;
};

struct GPUAnimaClipInfoConfig {
  std::string Name;
  bool isLoop = false;
  glm::ivec2 FrameRange{0, 0};
};

class GameGPUConfig : public engine::Asset {
public:
  engine::AnimationCurve GPUCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  std::map<GPUAnimaArmsType, std::vector<GPUAnimaClipInfoConfig>> ClipInfos;
  std::string UniversalRole;
};

class GameConfig : public engine::Asset {
public:
  int Frame = 60;
};

}  // namespace siege

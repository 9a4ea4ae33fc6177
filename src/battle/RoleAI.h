// RoleAI: one soldier walking a path. It walks straight to the far tower,
// fights enemy soldiers it touches on the same path, hands itself to the far
// tower on arrival and, when it dies in a fight, plays its final blow and
// death before going back to the pool. Spawned and pooled by RoleServices.
#pragma once

#include "engine/core/Component.h"
#include "src/base/BattleTypes.h"
#include "src/battle/BattlePathData.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class CapsuleCollider;
}

namespace siege {

// One attached model part and the clip it plays. Only the Clothes part times
// its clip: it alone reports the end of the attack and death animations.
struct RoleSkinPart {
  SkinType Type = SkinType::N;
  std::string ModelID;
  std::string Clip;
};

// Times the one-shot clips of a soldier's Clothes part from the clip table.
struct RoleClipTimer {
  bool OnPlay = false;
  float Time = 0.0f;
  float Length = 0.0f;
  std::function<void()> OnComplete;
};

class RoleModel;

class RoleWalk;

class RoleAI : public engine::Component {
public:
  // The walk state lives in RoleServices' arrays; a soldier made elsewhere (the menu's
  // showcase) has none and stands still.
  RoleWalk* Walk = nullptr;
  uint32_t WalkIndex = 0;
  bool Attack = false;
  bool Die = false;
  bool IsUseGpu = true;
  // Set while RoleServices lists the soldier for clip timing; only RoleServices writes it.
  bool InClipList = false;
  GroupType MyGroupType = GroupType::Zero;
  BattlePathMeg MyBattlePathMeg;
  double HP = 0.0;
  int ID = 0;
  RoleType MyRoleType = RoleType::N;
  TowerGainType MyTowerType = TowerGainType::Normal;
  glm::ivec2 shiftNumber{0, 4};
  std::vector<RoleSkinPart> MySkin;
  engine::CapsuleCollider* myCollider = nullptr;
  RoleAI* findRole = nullptr;
  double attack = 0.0;
  GPUAnimaArmsType ArmsType = GPUAnimaArmsType::DAOBIN;
  RoleClipTimer ClipTimer;
  // The drawn parts; null where nothing draws the world.
  RoleModel* Model = nullptr;

  void InitData(bool isGpu);
  void SetData(RoleType kind, const BattlePathMeg& path, double strength);
  void SetPath(const BattlePathMeg& path);
  void SetModel(const std::map<SkinType, std::string>* skins, GroupType side);
  void SetModel(SkinType type, const std::string& modelId);
  void SetColor(GroupType side);
  void SetRoleType();
  void PlayMove(bool b);
  void PlayAttack();
  void PlayDie();
  void PlayIdle();
  void OnAttackOver();
  void OnDieOver();
  bool AddShiftNumber();
  void SetActivityState(int state);
  void OnDie(bool playAnimation);
  glm::vec3 Pos() const;
  bool Moving() const;
  // Squared distance walked and the squared distance of arrival.
  glm::vec2 MoveDis() const;
  // Moves the soldier `distance` further along its path at once (set-ups that start mid-path).
  void Advance(float distance);
  // Reached the far tower: joins it, or walks on along the path the tower gives.
  void Arrive();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // Advances the Clothes part's one-shot clip; true when it finished.
  bool TickClip(float dt);

  glm::vec4 MainTint{1.0f};
  glm::vec4 DarkTint{1.0f};

  // Strength at or below this is dead (the single-precision 0.01).
  static constexpr double DeadHp = static_cast<double>(0.01f);
  static constexpr int ShiftLimit = 4;
  // Arrival comes this many squared units before the far tower's centre.
  static constexpr float ArrivalSlack = 8.0f;
  static constexpr int FightSound = 10011;
  // The death turn is a whole number of degrees in [-60, 60).
  static constexpr int DeathTurnMin = -60;
  static constexpr int DeathTurnMax = 60;
  // Frames per second of the baked clips.
  static constexpr float ClipFrameRate = 30.0f;

private:
  void PlayClip(const char* name, std::function<void()> onComplete);
  // Soldiers drawn by the CPU animator (IsUseGpu false) play the clip on every part's animator.
  void PlayAnimators(const char* name, const std::function<void()>& onComplete);
  RoleSkinPart* Part(SkinType type);
};

}  // namespace siege

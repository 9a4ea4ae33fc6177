// RoleAI: one soldier walking a path. It walks straight to the far tower,
// fights enemy soldiers it touches on the same path, hands itself to the far
// tower on arrival and, when it dies in a fight, plays its final blow and
// death before going back to the pool. Spawned and pooled by RoleServices.
#pragma once

#include "engine/core/Component.h"
#include "src/battle/BattlePathData.h"
#include "src/battle/BattleTypes.h"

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

class RoleAI : public engine::Component {
  // The walk state leads the object so that the per-frame update of tens of
  // thousands of soldiers reads one or two cache lines of each.
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 start{0.0f};

public:
  float MoveSpeed = 0.0f;
  glm::vec2 moveDis{0.0f, 0.0f};
  bool Move = false;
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
  bool AddshiftNumber();
  void SetActivityState(int state);
  void OnDie(bool playAnimation);
  glm::vec3 Pos() const;
  // Moves the soldier `distance` further along its path at once (set-ups that start mid-path).
  void Advance(float distance);

  void Update(float dt) override;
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

/*
 * Drives one soldier from spawn to its return to the pool. SetData and SetPath fill its slot in
 * the shared walk arrays, which hold its position while it has one; the transform is brought up to
 * date when needed. A soldier leaves through OnDie: on arrival it is recycled at once, after a
 * fight it first goes through the attack clip, a random turn and the death clip, each step started
 * by the end of the one before. Those ends come from TickClip or from the animators, depending on
 * how the soldier is drawn.
 */
#include "src/battle/RoleAI.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "src/base/Define.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/NoGpuColor.h"
#include "src/battle/RoleModel.h"
#include "src/battle/RoleServices.h"
#include "src/battle/RoleWalk.h"
#include "src/battle/UniversalRoleController.h"

namespace siege {
namespace {
// N has no arms of its own and keeps the current ones.
GPUAnimaArmsType ArmsOf(RoleType kind, GPUAnimaArmsType current) {
  switch (kind) {
    case RoleType::Infantry: return GPUAnimaArmsType::DAOBIN;
    case RoleType::Pikeman: return GPUAnimaArmsType::QIANGBIN;
    case RoleType::Cavalry: return GPUAnimaArmsType::QIBING;
    case RoleType::N: break;
  }
  return current;
}
}  // namespace

void RoleAI::InitData(bool isGpu) {
  ID = BattlePathData::NextId();
  GetTransform().SetParent(&Define::Role()->GetTransform(), false);
  IsUseGpu = isGpu;
  if (isGpu && RoleModel::Wanted()) Model = GetObject().AddComponent<RoleModel>();
}

glm::vec3 RoleAI::Pos() const { return Walk ? Walk->Position[WalkIndex] : GetTransform().LocalPosition(); }

bool RoleAI::Moving() const { return Walk && Walk->Moving[WalkIndex] != 0; }

glm::vec2 RoleAI::MoveDis() const {
  return Walk ? glm::vec2(Walk->Walked[WalkIndex], Walk->Arrival[WalkIndex]) : glm::vec2(0.0f);
}

void RoleAI::Advance(float distance) {
  if (!Walk) return;
  Walk->Position[WalkIndex] += Walk->Forward[WalkIndex] * distance;
  // Only the array position was moved, so the slot is marked as no longer matching the transform;
  // SetPath clears the mark because it writes both.
  Walk->Stale[WalkIndex] = 1;
}

void RoleAI::OnEnable() {
  if (Walk) Walk->Enlist(WalkIndex);
}

void RoleAI::OnDestroy() {
  if (Walk) engine::Service<RoleServices>().Forget(*this);
}

void RoleAI::OnDisable() {
  if (!Walk) return;
  Walk->Delist(WalkIndex);
  Walk->SyncTransform(WalkIndex);
}

void RoleAI::SetData(RoleType kind, const BattlePathMeg& path, double strength) {
  HP = strength;
  // The side must be known before SetPath, which copies it into the walk arrays. It is taken once
  // here, so a soldier sent on along another path keeps its side even if that path starts at
  // another side's tower.
  MyGroupType = path.Start->BuildData.GroupType;
  MyTowerType = path.Start->BuildData.TowerType;
  SetPath(path);
  MyRoleType = kind;
  if (Walk) Walk->Speed[WalkIndex] = engine::Service<GameConfigService>().GetRoleMoveSpeed(kind);
}

void RoleAI::SetPath(const BattlePathMeg& path) {
  MyBattlePathMeg = path;
  const glm::vec3 start = path.Start->Pos();
  const glm::vec3 forward = path.GetPathDir();
  // With glm's default right-handed convention quatLookAt points the negative z axis along its
  // argument, so the negated direction makes positive z face the way the soldier walks.
  const glm::quat facing = glm::quatLookAt(-forward, glm::vec3(0.0f, 1.0f, 0.0f));
  engine::Transform& t = GetTransform();
  t.SetLocalPosition(start);
  t.SetLocalRotation(facing);
  glm::vec3 span = path.End->Pos() - start;
  if (!Walk) return;
  const uint32_t i = WalkIndex;
  Walk->Start[i] = start;
  Walk->Position[i] = start;
  Walk->Forward[i] = forward;
  Walk->Stale[i] = 0;
  Walk->Walked[i] = 0.0f;
  // Kept squared, which saves a root when it is compared. Towers 10 apart give 100 - 8 = 92,
  // reached after about 9.6 units; at 20 apart it is 392, or about 19.8, so the slack shrinks in
  // plain distance as paths grow longer.
  Walk->Arrival[i] = glm::dot(span, span) - ArrivalSlack;
  Walk->PathId[i] = path.PathData ? path.PathData->ID : 0;
  Walk->Side[i] = static_cast<uint8_t>(MyGroupType);
  Walk->Rotation[i] = facing;
  Walk->Scale[i] = t.LocalScale();
  Walk->PathTurn[i] += 1;
  // Called last, when the slot already describes the new path.
  engine::Service<RoleServices>().OnPathTaken(*this);
}

void RoleAI::Arrive() {
  // True means that the tower took the soldier in, so it leaves without a death animation.
  if (MyBattlePathMeg.End->OnJoinRole(*this)) OnDie(false);
}

void RoleAI::OnTriggerEnter(engine::Collider& other) {
  if (Die) return;
  RoleAI* enemy = engine::Service<RoleServices>().FindRoleData(other.InstanceId());
  findRole = enemy;
  // Soldiers of one side pass through each other, and so do enemies on different paths, by the
  // test that follows.
  if (!enemy || enemy->Die || enemy->MyGroupType == MyGroupType) return;
  if (!enemy->MyBattlePathMeg.PathData || !MyBattlePathMeg.PathData ||
      enemy->MyBattlePathMeg.PathData->ID != MyBattlePathMeg.PathData->ID) {
    return;
  }
  engine::Service<BattleHooks>().Sound().PlaySound(FightSound);
  // Remembers the strength before the blow, as both sides strike with what they had on contact. 5
  // against 3 leaves 2 and -2, so one falls; 4 against 4 leaves both at 0, and both fall. At least
  // one always dies, so the other soldier's own trigger for this contact finds Die set and does
  // not repeat the exchange.
  attack = HP;
  HP -= enemy->HP;
  if (HP <= DeadHp) OnDie(true);
  enemy->HP -= attack;
  if (enemy->HP <= DeadHp) enemy->OnDie(true);
}

// With the starting limit of 4, four calls return true and the fifth returns false and starts the
// count again.
bool RoleAI::AddShiftNumber() {
  shiftNumber.x += 1;
  if (shiftNumber.x <= shiftNumber.y) return true;
  shiftNumber.x = 0;
  return false;
}

// 0 is dead and 1 is alive with the collider on; any other value leaves the soldier alive but
// untouchable.
void RoleAI::SetActivityState(int state) {
  Die = state == 0;
  Attack = false;
  if (myCollider) myCollider->SetEnabled(state == 1);
}

void RoleAI::OnDie(bool playAnimation) {
  // Guards against a second death, which would hand the soldier to the pool twice.
  if (Die) return;
  PlayMove(false);
  // The death plays where the soldier fell.
  if (Walk) Walk->SyncTransform(WalkIndex);
  // Must come before PlayAttack, since it clears the Attack flag that PlayAttack sets. It also
  // switches the collider off, so a falling soldier meets no one else.
  SetActivityState(0);
  if (playAnimation) {
    PlayAttack();
  } else {
    OnDieOver();
  }
}

RoleSkinPart* RoleAI::Part(SkinType type) {
  for (RoleSkinPart& part : MySkin) {
    if (part.Type == type) return &part;
  }
  return nullptr;
}

void RoleAI::PlayClip(const char* name, std::function<void()> onComplete) {
  for (RoleSkinPart& part : MySkin) part.Clip = name;
  if (Model) Model->Play(name);
  if (!IsUseGpu) {
    PlayAnimators(name, onComplete);
    return;
  }
  if (!onComplete) return;
  // Without a Clothes part nothing would ever report the clip's end; finish at once.
  if (!Part(SkinType::Clothes)) {
    onComplete();
    return;
  }
  // Frames divided by the clip rate: a range from 0 to 45 lasts 1.5 seconds. A clip missing from
  // the table keeps length 0 and ends on its first tick.
  float length = 0.0f;
  for (const GPUAnimaClipInfoConfig& clip : engine::Service<GameConfigService>().GetGPUClipInfos(ArmsType)) {
    if (clip.Name == name) {
      length = static_cast<float>(clip.FrameRange.y - clip.FrameRange.x) / ClipFrameRate;
      break;
    }
  }
  ClipTimer = RoleClipTimer{true, 0.0f, length, std::move(onComplete)};
  engine::Service<RoleServices>().StartClip(this);
}

void RoleAI::PlayAnimators(const char* name, const std::function<void()>& onComplete) {
  std::vector<engine::Animator*> animators;
  GetObject().GetComponentsInChildren<engine::Animator>(animators);
  bool reports = false;
  for (engine::Animator* animator : animators) {
    animator->Arms = UniversalRoleController::RigArms(ArmsOf(MyRoleType, ArmsType));
    animator->Play(name);
    const auto* tint = animator->GetObject().GetComponent<NoGpuColor>();
    // Only a Clothes part bound to this very soldier counts as one that will report the end.
    reports = reports || (tint && tint->nowSkinType == SkinType::Clothes && tint->nowRoleAI == this);
  }
  // The clothes part's clip end event calls back (through NoGpuColor); without one, finish at once.
  if (onComplete && !reports) onComplete();
}

bool RoleAI::TickClip(float dt) {
  if (!ClipTimer.OnPlay) return true;
  ClipTimer.Time += dt;
  if (ClipTimer.Time < ClipTimer.Length) return false;
  ClipTimer.OnPlay = false;
  // The callback is taken out of the timer before it runs, because it may start the next clip and
  // fill the same timer, as the end of the attack does with the death clip. The return value is
  // then false, which says that a clip is still running.
  std::function<void()> done = std::move(ClipTimer.OnComplete);
  ClipTimer.OnComplete = nullptr;
  if (done) done();
  return !ClipTimer.OnPlay;
}

void RoleAI::PlayMove(bool b) {
  if (Walk) Walk->Moving[WalkIndex] = b ? 1 : 0;
  if (b) PlayClip("Move", nullptr);
}

void RoleAI::PlayAttack() {
  Attack = true;
  PlayClip("Attack", [this] { OnAttackOver(); });
}

void RoleAI::PlayDie() {
  PlayClip("Die", [this] { OnDieOver(); });
}

void RoleAI::PlayIdle() { PlayClip("Idle", nullptr); }

void RoleAI::OnAttackOver() {
  Attack = false;
  // Uses the generator that replays restore, so one draw more or less here would shift every later
  // random result.
  float turn = static_cast<float>(engine::Random::Range(DeathTurnMin, DeathTurnMax));
  GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                  glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
  PlayDie();
}

void RoleAI::OnDieOver() { engine::Service<RoleServices>().Recycle(this); }

// Without skins the parts stay as they are, and side Zero leaves the tint alone.
void RoleAI::SetModel(const std::map<SkinType, std::string>* skins, GroupType side) {
  if (skins) {
    for (const auto& [type, model] : *skins) SetModel(type, model);
  }
  if (side != GroupType::Zero) SetColor(side);
  SetRoleType();
}

void RoleAI::SetModel(SkinType type, const std::string& modelId) {
  // Takes the arms from the soldier's kind, since SetRoleType updates ArmsType only after the
  // parts are set.
  if (Model) Model->ShowPart(type, modelId, ArmsOf(MyRoleType, ArmsType));
  // A type has one entry at most: an existing part gets the new model and loses its clip name.
  if (RoleSkinPart* part = Part(type)) {
    part->ModelID = modelId;
    part->Clip.clear();
    return;
  }
  MySkin.push_back(RoleSkinPart{type, modelId, ""});
}

void RoleAI::SetColor(GroupType side) {
  MainTint = engine::Service<BattleServices>().GetGroupColor(side, 0);
  DarkTint = engine::Service<BattleServices>().GetGroupColor(side, 1);
  if (Model) Model->Tint(MainTint, DarkTint);
}

void RoleAI::SetRoleType() { ArmsType = ArmsOf(MyRoleType, ArmsType); }

}  // namespace siege

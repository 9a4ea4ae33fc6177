/*
 * Owns the soldiers' life cycle: creation, sending, pooling, pausing and clip timing. ShowRole
 * takes a soldier from the pool or has CreateRole build one, then fills in its data, activates it
 * and records its collider for the contact pass. Recycle deactivates it and puts it back in the
 * pool. A soldier keeps its WalkIndex throughout, and that index ties it to the walk arrays and to
 * the contact lists. Pausing enables or disables the soldiers, while clips run on from a separate
 * ticker.
 */
#include "src/battle/RoleServices.h"
#include "src/battle/BattleHooks.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "src/base/Define.h"
#include "src/battle/BuildAI.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleModel.h"
#include "src/battle/RoleWalkSystem.h"
#include "src/config/LanguageHelper.h"

#include <fmt/format.h>

#include <stdexcept>

namespace siege {
namespace {
constexpr glm::vec3 CapsuleCenter{0.0f, 0.5f, 0.5f};
constexpr float CapsuleRadius = 0.2f;
constexpr float CapsuleHeight = 1.0f;
constexpr int InfantryName = 100014;
constexpr int PikemanName = 100015;
constexpr int CavalryName = 100016;
}  // namespace

void RoleClipTicker::Update(float dt) { engine::Service<RoleServices>().TickClips(dt); }

RoleServices::~RoleServices() {
  // Whichever goes first, the world or this service, the other must not reach it.
  for (uint32_t i = 0; i < walk.Size(); ++i) {
    // Entries of soldiers already forgotten hold null.
    if (RoleAI* role = walk.Role(i)) role->Walk = nullptr;
  }
}

RoleAI* RoleServices::CreateRole() {
  engine::Object* object = engine::World::Create("RoleParent");
  RoleWalkSystem::Get(object->GetWorld());
  RoleAI* role = object->AddComponent<RoleAI>();
  // Live from the moment it was added: it takes its place in the walk order now, as it did in the update list.
  role->Walk = &walk;
  // The index must be set before anything that uses it, such as NoteCollider and OnPathTaken.
  role->WalkIndex = walk.Add(role);
  if (role->IsActiveAndEnabled()) walk.Enlist(role->WalkIndex);
  role->InitData(engine::Service<BattleHooks>().IsGPUEntity());
  auto* capsule = object->AddComponent<engine::CapsuleCollider>();
  capsule->center = CapsuleCenter;
  capsule->radius = CapsuleRadius;
  capsule->height = CapsuleHeight;
  capsule->isTrigger = true;
  engine::PhysicsSystem::Get(object->GetWorld()).SetPairedBySource(*capsule, true);
  object->SetLayer(BattleLayers::RoleLayer);
  role->myCollider = capsule;
  rolesByCollider[capsule->InstanceId()] = role;
  allRoles.push_back(role);
  object->name = fmt::format("Role_{0}", role->ID);
  engine::Object* container = Define::Role();
  // The container is shared, so the first soldier made brings the ticker and later ones find it
  // there.
  if (!container->GetComponent<RoleClipTicker>()) container->AddComponent<RoleClipTicker>();
  return role;
}

RoleAI* RoleServices::ShowRole(const BattlePathMeg& path, const std::map<SkinType, std::string>* skins, RoleType kind,
                               double strength) {
  RoleAI* role = nullptr;
  // With none or one waiting a new soldier is made; with two the front one is taken and one stays.
  // Recycle appends at the back, so the one that has waited longest goes out first.
  if (rolePool.size() < ReuseWhenWaiting) {
    role = CreateRole();
  } else {
    role = rolePool.front();
    rolePool.pop_front();
    role->SetActivityState(1);
    role->SetEnabled(true);
  }
  role->SetData(kind, path, strength);
  role->GetObject().SetActive(true);
  role->SetModel(skins, path.Start->BuildData.GroupType);
  role->PlayMove(true);
  // A soldier sent during a pause is left disabled until Pause(false) enables it with the rest.
  role->SetEnabled(!paused);
  // The registration is read after activation, so the slot and serial are those of the collider as
  // it now stands.
  NoteCollider(*role);
  SentBySide[role->MyGroupType] += 1;
  return role;
}

// A serial of 0 means "not registered", and the contact pass drops such a soldier from its path's
// list.
void RoleServices::NoteCollider(RoleAI& role) {
  uint32_t slot = 0;
  uint64_t serial = 0;
  if (!role.myCollider ||
      !engine::PhysicsSystem::Get(role.GetObject().GetWorld()).Registration(*role.myCollider, slot, serial)) {
    serial = 0;
  }
  walk.ColliderSlot[role.WalkIndex] = slot;
  walk.ColliderSerial[role.WalkIndex] = serial;
}

// A soldier that has been forgotten, or belongs to another service, has no entry here to join
// with. The start tower serves as the key that groups soldiers into one army.
void RoleServices::OnPathTaken(const RoleAI& role) {
  if (role.Walk != &walk) return;
  contacts.Join(walk, role.WalkIndex, role.MyBattlePathMeg.Start, CapsuleCenter);
}

void RoleServices::Forget(RoleAI& role) {
  if (role.Walk != &walk) return;
  walk.Forget(role.WalkIndex);
  role.Walk = nullptr;
}

void RoleServices::FindContacts(engine::PhysicsSystem& system) {
  // If the soldiers' layer ignores itself, no pair of soldiers may be reported, so the pass is
  // skipped.
  if (walk.Size() == 0 || system.GetIgnoreLayerCollision(BattleLayers::RoleLayer, BattleLayers::RoleLayer)) return;
  const glm::mat4& parent = Define::Role()->GetTransform().LocalToWorld();
  contacts.Find(system, walk, parent, RoleCapsule{CapsuleCenter, CapsuleRadius, CapsuleHeight, 1});
}

RoleAI* RoleServices::FindRoleData(uint64_t colliderInstanceId) const {
  auto it = rolesByCollider.find(colliderInstanceId);
  return it == rolesByCollider.end() ? nullptr : it->second;
}

// The soldier must not already be waiting: the push is unchecked, and one held twice in the pool
// could be sent twice. The version without arguments keeps to this by passing over inactive
// soldiers.
void RoleServices::Recycle(RoleAI* role) {
  role->MySkin.clear();
  if (role->Model) role->Model->Clear();
  role->shiftNumber.x = 0;
  role->ClipTimer = RoleClipTimer{};
  role->PlayMove(false);
  role->GetObject().SetActive(false);
  rolePool.push_back(role);
}

void RoleServices::Recycle() {
  for (RoleAI* role : allRoles) {
    if (role->GetObject().ActiveSelf()) Recycle(role);
  }
  // The flags must fall together with the list; a flag left set would make StartClip ignore that
  // soldier from then on.
  for (RoleAI* role : clipping) role->InClipList = false;
  clipping.clear();
}

void RoleServices::Pause(bool b) {
  paused = b;
  // Pooled soldiers are switched too; ShowRole sets the state afresh when it sends one.
  for (RoleAI* role : allRoles) role->SetEnabled(!b);
}

size_t RoleServices::ActiveCount() const {
  size_t count = 0;
  for (const RoleAI* role : allRoles) count += role->GetObject().ActiveSelf() ? 1 : 0;
  return count;
}

std::string RoleServices::GetSoldierTypeName(RoleType kind) {
  switch (kind) {
    case RoleType::Infantry: return LanguageHelper::GetLanguage(InfantryName);
    case RoleType::Cavalry: return LanguageHelper::GetLanguage(CavalryName);
    case RoleType::Pikeman: return LanguageHelper::GetLanguage(PikemanName);
    case RoleType::N: break;
  }
  return "";
}

void RoleServices::StartClip(RoleAI* role) {
  // The flag replaces a search of the list: thousands die at once in a large battle.
  if (role->InClipList) return;
  role->InClipList = true;
  clipping.push_back(role);
}

void RoleServices::TickClips(float dt) {
  if (clipping.empty()) return;
  ticking.swap(clipping);
  clipping.clear();
  // All flags are cleared before the first tick, so a clip started from inside TickClip goes into
  // the new `clipping` list and is not lost. With A, B and C listed and only B finished, the next
  // list is A, C.
  for (RoleAI* role : ticking) role->InClipList = false;
  for (RoleAI* role : ticking) {
    if (!role->TickClip(dt)) StartClip(role);
  }
  ticking.clear();
}

}  // namespace siege

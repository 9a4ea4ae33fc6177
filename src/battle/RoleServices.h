// RoleServices: spawns soldiers, keeps the pool of idle ones (reused only
// when two wait), finds a soldier by its collider, times the clips of dying
// soldiers, pauses and clears them. Towers call ShowRole; the battle session
// pauses and recycles.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BattleTypes.h"
#include "src/battle/BattlePathData.h"
#include "src/battle/RoleContacts.h"
#include "src/battle/RoleWalk.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class PhysicsSystem;
}

namespace siege {

class RoleAI;

// Advances the one-shot clips of soldiers; lives on "[Role]" and is not stopped by the battle's pause.
class RoleClipTicker : public engine::Component {
public:
  void Update(float dt) override;
};

class RoleServices {
public:
  ~RoleServices();

  // Returns the soldier sent.
  RoleAI* ShowRole(const BattlePathMeg& path, const std::map<SkinType, std::string>* skins, RoleType kind,
                   double strength);
  RoleAI* FindRoleData(uint64_t colliderInstanceId) const;
  void Recycle(RoleAI* role);
  void Recycle();
  void Pause(bool b);
  static std::string GetSoldierTypeName(RoleType kind);

  // Clip timing for soldiers playing attack or death.
  void StartClip(RoleAI* role);
  void TickClips(float dt);

  // The soldiers' walk state and the order they walk in.
  RoleWalk& Walk() { return walk; }
  // A soldier took a path (sent, or passed on by a full tower).
  void OnPathTaken(const RoleAI& role);
  // A soldier's object is being destroyed: it leaves the arrays.
  void Forget(RoleAI& role);
  // The soldiers' pairs for this contact pass.
  void FindContacts(engine::PhysicsSystem& system);
  // Brings every soldier's transform to its walked position (drawing does this itself).
  void SyncTransforms() { walk.SyncTransforms(); }

  // Soldiers ever made, in creation order.
  const std::vector<RoleAI*>& AllRoles() const { return allRoles; }
  size_t PoolCount() const { return rolePool.size(); }
  size_t ActiveCount() const;
  // Soldiers sent per side since the last reset.
  std::map<GroupType, int> SentBySide;

  // A pooled soldier is reused only when at least this many wait.
  static constexpr size_t ReuseWhenWaiting = 2;

private:
  RoleAI* CreateRole();
  void NoteCollider(RoleAI& role);
  std::unordered_map<uint64_t, RoleAI*> rolesByCollider;
  std::vector<RoleAI*> allRoles;
  std::deque<RoleAI*> rolePool;
  // Soldiers whose clips are timed, in the order they started; ticked from a second buffer
  // so neither list is allocated once a battle has warmed up.
  std::vector<RoleAI*> clipping;
  std::vector<RoleAI*> ticking;
  bool paused = false;
  RoleWalk walk;
  RoleContacts contacts;
};

}  // namespace siege

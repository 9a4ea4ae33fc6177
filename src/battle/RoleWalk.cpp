/*
 * Keeps the soldiers' walk arrays and moves the live ones once a frame. BeginUpdate fixes how much
 * of the order is walked, Advance moves those soldiers and reports arrivals, and SyncTransforms
 * later copies the changed positions out. Leaving the order only punches a hole, which Compact
 * closes once no walk is running.
 */
#include "src/battle/RoleWalk.h"

#include "engine/core/Transform.h"
#include "src/battle/RoleAI.h"

namespace siege {

// The arrays grow together so that one index fits them all. The entry is not walked until Enlist.
uint32_t RoleWalk::Add(RoleAI* role) {
  const auto i = static_cast<uint32_t>(roles.size());
  roles.push_back(role);
  Position.emplace_back(0.0f);
  Forward.emplace_back(0.0f, 0.0f, 1.0f);
  Start.emplace_back(0.0f);
  Speed.push_back(0.0f);
  Walked.push_back(0.0f);
  Arrival.push_back(0.0f);
  Moving.push_back(0);
  Stale.push_back(0);
  PathId.push_back(0);
  Side.push_back(0);
  ColliderSlot.push_back(0);
  ColliderSerial.push_back(0);
  Rotation.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
  Scale.emplace_back(1.0f);
  PathTurn.push_back(0);
  orderSlot.push_back(None);
  return i;
}

void RoleWalk::Enlist(uint32_t i) {
  if (orderSlot[i] != None) return;
  orderSlot[i] = static_cast<uint32_t>(order.size());
  order.push_back(i);
}

void RoleWalk::Delist(uint32_t i) {
  const uint32_t slot = orderSlot[i];
  if (slot == None) return;
  order[slot] = None;
  orderSlot[i] = None;
  holes = true;
}

void RoleWalk::Forget(uint32_t i) {
  Delist(i);
  roles[i] = nullptr;
  Moving[i] = 0;
  Stale[i] = 0;
  ColliderSerial[i] = 0;
}

void RoleWalk::Compact() {
  // Closing holes during a walk would shift entries under the loop in Advance and make it skip
  // soldiers. Otherwise order {4, None, 9} becomes {4, 9}, and the slot of 9 goes from 2 to 1.
  if (!holes || walking) return;
  size_t out = 0;
  for (uint32_t i : order) {
    if (i == None) continue;
    orderSlot[i] = static_cast<uint32_t>(out);
    order[out++] = i;
  }
  order.resize(out);
  holes = false;
}

void RoleWalk::Advance(float dt) {
  walking = true;
  // Entries are read afresh each turn: an arrival may take soldiers out (a hole) or send new
  // ones (appended past `snapshot`, walked from the next frame), as the update list does.
  const size_t n = snapshot < order.size() ? snapshot : order.size();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = order[k];
    if (i == None || !Moving[i] || !roles[i]) continue;
    glm::vec3& position = Position[i];
    position += Forward[i] * (dt * Speed[i]);
    Stale[i] = 1;
    glm::vec3 walked = position - Start[i];
    Walked[i] = glm::dot(walked, walked);
    // Both sides are squared, so an Arrival of 25 is met 5 units from Start. Arrive comes last
    // because a soldier made during it can reallocate the arrays and leave `position` dangling.
    if (Walked[i] >= Arrival[i]) roles[i]->Arrive();
  }
  walking = false;
  // Without a new BeginUpdate the next Advance walks nobody.
  snapshot = 0;
  Compact();
}

void RoleWalk::SyncTransform(uint32_t i) {
  if (!Stale[i] || !roles[i]) return;
  Stale[i] = 0;
  roles[i]->GetTransform().SetLocalPosition(Position[i]);
}

void RoleWalk::SyncTransforms() {
  for (uint32_t i = 0; i < static_cast<uint32_t>(roles.size()); ++i) {
    if (Stale[i]) SyncTransform(i);
  }
}

}  // namespace siege

// RoleWalk: the soldiers' walk state in contiguous arrays, one entry per
// soldier ever made (an entry keeps its index through the pool), and the
// order the update pass walks them in: the order in which they became live,
// as the world's update list would hold them. RoleServices owns it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace siege {

class RoleAI;

class RoleWalk {
public:
  static constexpr uint32_t None = 0xFFFFFFFFu;

  // A new soldier's entry; returns its index.
  uint32_t Add(RoleAI* role);
  size_t Size() const { return roles.size(); }
  RoleAI* Role(uint32_t i) const { return roles[i]; }

  // The soldier became live (enabled on an active object) or stopped being so.
  void Enlist(uint32_t i);
  void Delist(uint32_t i);
  // The soldier's object is gone: the entry stays, empty and never walked.
  void Forget(uint32_t i);

  // Soldiers enlisted after this, during the update pass, wait for the next frame.
  void BeginUpdate() { snapshot = order.size(); }
  // One frame of walking, arrivals handed to the far tower as they happen.
  void Advance(float dt);
  // Writes the positions moved since the last call into the soldiers' transforms.
  void SyncTransforms();
  void SyncTransform(uint32_t i);

  // Walk state, by soldier index.
  std::vector<glm::vec3> Position;
  std::vector<glm::vec3> Forward;
  std::vector<glm::vec3> Start;
  std::vector<float> Speed;
  // Squared distance walked from Start, and the squared distance at which the soldier arrives.
  std::vector<float> Walked;
  std::vector<float> Arrival;
  std::vector<uint8_t> Moving;
  // The transform lags Position.
  std::vector<uint8_t> Stale;
  // What the contact pass reads: path, side, the capsule's registration and its pose.
  std::vector<int> PathId;
  std::vector<uint8_t> Side;
  std::vector<uint32_t> ColliderSlot;
  std::vector<uint64_t> ColliderSerial;
  std::vector<glm::quat> Rotation;
  std::vector<glm::vec3> Scale;
  // Bumped whenever the soldier takes a path, so a path's list can tell its old entries.
  std::vector<uint32_t> PathTurn;

private:
  void Compact();

  std::vector<RoleAI*> roles;
  std::vector<uint32_t> order;
  std::vector<uint32_t> orderSlot;
  size_t snapshot = 0;
  bool holes = false;
  bool walking = false;
};

}  // namespace siege

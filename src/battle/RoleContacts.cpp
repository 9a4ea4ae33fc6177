#include "src/battle/RoleContacts.h"

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsSystem.h"
#include "src/battle/RoleWalk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace siege {
namespace {

// Along-path positions are estimates of the capsules' centres; the exact test decides,
// so the estimate need only never leave out a touching pair.
constexpr float SlackBase = 1e-3f;
constexpr float SlackPerUnit = 1e-5f;

float MaxAxisLength(const glm::mat4& m) {
  float longest = 0.0f;
  for (int i = 0; i < 3; ++i) longest = std::max(longest, glm::length(glm::vec3(m[i])));
  return longest;
}

}  // namespace

void RoleContacts::Join(const RoleWalk& walk, uint32_t index, const void* from, const glm::vec3& center) {
  const int id = walk.PathId[index];
  auto [it, fresh] = pathSlots.try_emplace(id, static_cast<uint32_t>(paths.size()));
  if (fresh) {
    Path path;
    path.Id = id;
    path.Axis = walk.Forward[index];
    paths.push_back(std::move(path));
  }
  Path& path = paths[it->second];
  Army* army = nullptr;
  for (Army& candidate : path.Armies) {
    if (candidate.From == from) army = &candidate;
  }
  if (!army) {
    path.Armies.emplace_back();
    army = &path.Armies.back();
    army->From = from;
  }
  const glm::vec3& scale = walk.Scale[index];
  const glm::vec3 lead = walk.Rotation[index] * (center * scale);
  army->Members.push_back(
      {index, walk.PathTurn[index], glm::dot(lead, path.Axis), std::numeric_limits<float>::quiet_NaN()});
  path.Scale = std::max({path.Scale, std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

void RoleContacts::Clear() {
  pathSlots.clear();
  paths.clear();
}

void RoleContacts::Find(engine::PhysicsSystem& system, const RoleWalk& walk, const glm::mat4& parent,
                        const RoleCapsule& capsule) {
  const bool identity = parent == glm::mat4(1.0f);
  const float parentScale = identity ? 1.0f : MaxAxisLength(parent);
  // No point of a capsule lies further than this from its centre, before the soldier's scale.
  const float extent = std::max(std::abs(capsule.Height) * 0.5f, std::abs(capsule.Radius));
  bool emptied = false;
  for (Path& path : paths) {
    bool mixed = false;
    float moved = 0.0f;
    LineUp(system, walk, path, parent, identity, capsule.Center, mixed, moved);
    emptied = emptied || line.empty();
    // Enemies that passed each other are at most the two longest walks since the last pass apart.
    if (mixed) Sweep(system, walk, parent, capsule, 2.0f * extent * path.Scale * parentScale + 2.0f * moved);
  }
  if (emptied) DropEmptyPaths();
}

void RoleContacts::DropEmptyPaths() {
  size_t kept = 0;
  for (Path& path : paths) {
    bool any = false;
    for (const Army& army : path.Armies) any = any || !army.Members.empty();
    if (!any) continue;
    if (&paths[kept] != &path) paths[kept] = std::move(path);
    ++kept;
  }
  paths.resize(kept);
  pathSlots.clear();
  for (size_t i = 0; i < paths.size(); ++i) pathSlots[paths[i].Id] = static_cast<uint32_t>(i);
}

void RoleContacts::LineUp(engine::PhysicsSystem& system, const RoleWalk& walk, Path& path, const glm::mat4& parent,
                          bool identity, const glm::vec3& center, bool& mixed, float& moved) {
  line.clear();
  runs.clear();
  int firstSide = -1;
  for (Army& army : path.Armies) {
    // Drop soldiers that left the path, died or went back to the pool.
    auto live = [&](const Member& m) {
      return walk.PathTurn[m.Index] == m.Turn && walk.PathId[m.Index] == path.Id && walk.ColliderSerial[m.Index] != 0 &&
             system.IsLive(walk.ColliderSlot[m.Index], walk.ColliderSerial[m.Index]);
    };
    auto& members = army.Members;
    members.erase(std::remove_if(members.begin(), members.end(), [&](const Member& m) { return !live(m); }),
                  members.end());
    if (members.empty()) continue;
    const size_t begin = line.size();
    for (Member& m : members) {
      const uint32_t i = m.Index;
      float along;
      if (identity) {
        along = glm::dot(walk.Position[i], path.Axis) + m.Lead;
      } else {
        glm::vec3 c = walk.Position[i] + walk.Rotation[i] * (center * walk.Scale[i]);
        along = glm::dot(glm::vec3(parent * glm::vec4(c, 1.0f)), path.Axis);
      }
      line.push_back({along, m.Last, i});
      if (!std::isnan(m.Last)) moved = std::max(moved, std::abs(along - m.Last));
      m.Last = along;
      if (firstSide < 0) firstSide = walk.Side[i];
      mixed = mixed || walk.Side[i] != firstSide;
    }
    // An army walks in the order it was sent: the first sent lead, so it usually runs from
    // the far end back. Keep every run ascending.
    auto first = line.begin() + static_cast<std::ptrdiff_t>(begin);
    if (line.back().S < first->S) std::reverse(first, line.end());
    if (!std::is_sorted(first, line.end(), [](const Item& a, const Item& b) { return a.S < b.S; })) {
      std::sort(first, line.end(), [](const Item& a, const Item& b) { return a.S < b.S; });
    }
    runs.push_back(begin);
  }
  // Merge the ascending runs (two on a path with both ends sending).
  for (size_t r = 1; r < runs.size(); ++r) {
    const auto mid = static_cast<std::ptrdiff_t>(runs[r]);
    const auto end = static_cast<std::ptrdiff_t>(r + 1 < runs.size() ? runs[r + 1] : line.size());
    merged.resize(static_cast<size_t>(end));
    std::merge(line.begin(), line.begin() + mid, line.begin() + mid, line.begin() + end, merged.begin(),
               [](const Item& a, const Item& b) { return a.S < b.S; });
    std::copy(merged.begin(), merged.begin() + end, line.begin());
  }
}

void RoleContacts::Sweep(engine::PhysicsSystem& system, const RoleWalk& walk, const glm::mat4& parent,
                         const RoleCapsule& capsule, float reach) {
  const size_t n = line.size();
  for (size_t a = 0; a < n; ++a) {
    const Item& first = line[a];
    const float window = reach + SlackBase + SlackPerUnit * std::abs(first.S);
    const uint8_t side = walk.Side[first.Index];
    for (size_t b = a + 1; b < n && line[b].S - first.S <= window; ++b) {
      const uint32_t other = line[b].Index;
      if (walk.Side[other] == side) continue;
      if (!Touch(walk, first.Index, other, parent, capsule) && !Crossed(first, line[b])) continue;
      system.AddOverlap(walk.ColliderSlot[first.Index], walk.ColliderSlot[other]);
    }
  }
}

bool RoleContacts::Crossed(const Item& a, const Item& b) {
  // NaN (a soldier new to the path) compares false either way: no crossing.
  return (a.Last < b.Last && a.S > b.S) || (a.Last > b.Last && a.S < b.S);
}

bool RoleContacts::Touch(const RoleWalk& walk, uint32_t a, uint32_t b, const glm::mat4& parent,
                         const RoleCapsule& capsule) const {
  // The world shapes exactly as the colliders would cache them from their transforms, and
  // tested in the generic pass's order (lower slot first).
  engine::WorldShape shapes[2];
  const bool swap = walk.ColliderSlot[b] < walk.ColliderSlot[a];
  const uint32_t who[2] = {swap ? b : a, swap ? a : b};
  for (int k = 0; k < 2; ++k) {
    const uint32_t i = who[k];
    glm::mat4 local = engine::Transform::ComposeLocal(walk.Position[i], walk.Rotation[i], walk.Scale[i]);
    engine::CapsuleCollider::BuildShape(parent * local, capsule.Center, capsule.Radius, capsule.Height,
                                        capsule.Direction, shapes[k]);
    if (shapes[k].Empty) return false;
  }
  if (!shapes[0].WorldBounds.Intersects(shapes[1].WorldBounds)) return false;
  const float reach = shapes[0].Radius + shapes[1].Radius;
  return engine::Narrowphase::SegmentSegmentDistanceSquared(shapes[0].SegmentA, shapes[0].SegmentB, shapes[1].SegmentA,
                                                            shapes[1].SegmentB) <= reach * reach;
}

}  // namespace siege

// RoleContacts: the soldiers' contact pass. Soldiers meet only soldiers and a
// soldier acts only on an enemy on its own path, so each path keeps its
// armies (one per tower sending on it) in walk order; a pass lines them up
// along the path and gives only enemies close enough to touch the capsule
// test the generic pass would, adding the pairs that overlap, and the enemies
// that passed each other since the last pass (a long frame walks them further
// than they reach).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class PhysicsSystem;
}

namespace siege {

class RoleWalk;

// The soldiers' capsule, in the soldier's local space.
struct RoleCapsule {
  glm::vec3 Center{0.0f};
  float Radius = 0.0f;
  float Height = 0.0f;
  int Direction = 1;
};

class RoleContacts {
public:
  // Soldier `index` of `walk` has just taken its current path, sent by `from`; `center` is
  // its capsule's centre in its own space.
  void Join(const RoleWalk& walk, uint32_t index, const void* from, const glm::vec3& center);
  // Adds to `system` every overlapping pair of live enemy soldiers on one path. `parent` is
  // the world matrix the soldiers' transforms hang from.
  void Find(engine::PhysicsSystem& system, const RoleWalk& walk, const glm::mat4& parent, const RoleCapsule& capsule);
  // Forgets every path (a new battle).
  void Clear();

private:
  struct Member {
    uint32_t Index;
    uint32_t Turn;
    // How far along the path the capsule's centre lies ahead of the soldier's position.
    float Lead;
    // Where along the path the last pass saw it (NaN before its first pass).
    float Last;
  };
  struct Army {
    const void* From = nullptr;
    std::vector<Member> Members;
  };
  struct Path {
    int Id = 0;
    glm::vec3 Axis{0.0f, 0.0f, 1.0f};
    // The largest scale of any soldier that joined.
    float Scale = 0.0f;
    std::vector<Army> Armies;
  };
  struct Item {
    float S;
    float Last;
    uint32_t Index;
  };

  void LineUp(engine::PhysicsSystem& system, const RoleWalk& walk, Path& path, const glm::mat4& parent, bool identity,
              const glm::vec3& center, bool& mixed, float& moved);
  void DropEmptyPaths();
  void Sweep(engine::PhysicsSystem& system, const RoleWalk& walk, const glm::mat4& parent, const RoleCapsule& capsule,
             float reach);
  // The two swapped places along the path since the last pass.
  static bool Crossed(const Item& a, const Item& b);
  bool Touch(const RoleWalk& walk, uint32_t a, uint32_t b, const glm::mat4& parent, const RoleCapsule& capsule) const;

  std::unordered_map<int, uint32_t> pathSlots;
  std::vector<Path> paths;
  // Per pass: the soldiers of one path sorted along it, and the merge buffer.
  std::vector<Item> line;
  std::vector<Item> merged;
  std::vector<size_t> runs;
};

}  // namespace siege

// Records shared by the physics module: the kinds of shape, axis-aligned
// bounds, a collider's shape in world space (built by the collider, read by
// the ray and overlap tests) and the answer of a ray cast.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

enum class ShapeKind { Box, Capsule, Sphere };

struct Bounds {
  glm::vec3 Min{0.0f};
  glm::vec3 Max{0.0f};

  bool Intersects(const Bounds& other) const {
    return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y &&
           Min.z <= other.Max.z && other.Min.z <= Max.z;
  }
};

// A box is a centre, three orthonormal axes and half extents along them. Capsules and
// spheres are "round": every point within Radius of the segment SegmentA-SegmentB (a
// sphere has SegmentA == SegmentB).
struct WorldShape {
  ShapeKind Kind = ShapeKind::Sphere;
  // A shape without volume (zero size or radius) is never hit and never overlaps.
  bool Empty = true;
  glm::vec3 Center{0.0f};
  glm::mat3 Axes{1.0f};
  glm::vec3 HalfExtents{0.0f};
  glm::vec3 SegmentA{0.0f};
  glm::vec3 SegmentB{0.0f};
  float Radius = 0.0f;
  Bounds WorldBounds;

  bool IsRound() const { return Kind != ShapeKind::Box; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  // Unit surface normal at the hit point, facing the ray's origin side.
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace engine

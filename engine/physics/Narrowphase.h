// Narrowphase: the exact geometric tests on world-space shapes. Ray entry
// into boxes and round shapes (capsules, spheres), and overlap between every
// pair of shape kinds. The physics system and the colliders call it.
#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Narrowphase {
public:
  // Where a ray (unit direction) first enters the shape, within maxDistance. A ray that
  // starts inside the shape does not hit it, so a ray cast from inside a tower sees past it.
  static bool Ray(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance,
                  float& distance, glm::vec3& normal);
  // Touching counts as overlapping.
  static bool Overlap(const WorldShape& a, const WorldShape& b);

  static bool RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                     float& distance, glm::vec3& normal);
  static bool RayRound(const WorldShape& round, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                       float& distance, glm::vec3& normal);
  static bool RoundRound(const WorldShape& a, const WorldShape& b);
  static bool RoundBox(const WorldShape& round, const WorldShape& box);
  static bool BoxBox(const WorldShape& a, const WorldShape& b);

  // Squared distance between segments p1-q1 and p2-q2 (either may be a point).
  static float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                             const glm::vec3& q2);
  static float SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& b, const WorldShape& box);
};

}  // namespace engine

/*
 * Turns the local sphere into a world-space shape, a round shape whose two end points coincide.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const {
  // Column lengths are the axis scales: (1, 2, 3) with radius 0.5 gives 1.5.
  float scale = std::max({glm::length(glm::vec3(localToWorld[0])), glm::length(glm::vec3(localToWorld[1])),
                          glm::length(glm::vec3(localToWorld[2]))});
  glm::vec3 c = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  out.Kind = ShapeKind::Sphere;
  out.HalfExtents = glm::vec3(0.0f);
  SetRoundShape(out, c, c, std::abs(radius) * scale);
}

}  // namespace engine

#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const {
  BuildShape(localToWorld, center, radius, height, direction, out);
}

void CapsuleCollider::BuildShape(const glm::mat4& localToWorld, const glm::vec3& center, float radius, float height,
                                 int direction, WorldShape& out) {
  // Round shapes need only the scale of each axis and the direction of their own; the
  // orthonormal frame boxes need is left alone.
  const int axis = std::clamp(direction, 0, 2);
  glm::vec3 lengths;
  for (int i = 0; i < 3; ++i) lengths[i] = glm::length(glm::vec3(localToWorld[i]));
  const glm::vec3 column(localToWorld[axis]);
  const glm::vec3 unitAxis = lengths[axis] > 0.0f ? column / lengths[axis] : glm::vec3(0.0f);
  // The radius follows the larger of the two scales across the axis, so the capsule
  // always encloses the scaled cross-section.
  float radialScale = std::max(lengths[(axis + 1) % 3], lengths[(axis + 2) % 3]);
  float worldRadius = std::abs(radius) * radialScale;
  float halfHeight = std::max(std::abs(height) * lengths[axis] * 0.5f, worldRadius);
  glm::vec3 c = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  glm::vec3 offset = unitAxis * (halfHeight - worldRadius);
  out.Kind = ShapeKind::Capsule;
  out.HalfExtents = glm::vec3(0.0f);
  SetRoundShape(out, c - offset, c + offset, worldRadius);
}

}  // namespace engine

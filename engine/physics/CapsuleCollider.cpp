#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const {
  glm::vec3 lengths;
  DecomposeBasis(localToWorld, out.Axes, lengths);
  const int axis = std::clamp(direction, 0, 2);
  // The radius follows the larger of the two scales across the axis, so the capsule
  // always encloses the scaled cross-section.
  float radialScale = std::max(lengths[(axis + 1) % 3], lengths[(axis + 2) % 3]);
  float worldRadius = std::abs(radius) * radialScale;
  float halfHeight = std::max(std::abs(height) * lengths[axis] * 0.5f, worldRadius);
  glm::vec3 c = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  glm::vec3 offset = out.Axes[axis] * (halfHeight - worldRadius);
  out.Kind = ShapeKind::Capsule;
  out.HalfExtents = glm::vec3(0.0f);
  SetRoundShape(out, c - offset, c + offset, worldRadius);
}

}  // namespace engine

/*
 * Turns a box's local center and size into a world-space oriented box with enclosing axis-aligned
 * bounds.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const {
  glm::vec3 lengths;
  DecomposeBasis(localToWorld, out.Axes, lengths);
  out.Kind = ShapeKind::Box;
  out.Center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  out.HalfExtents = glm::abs(size) * lengths * 0.5f;
  out.Radius = 0.0f;
  out.SegmentA = out.SegmentB = out.Center;
  glm::vec3 reach(0.0f);
  // Half extents of 1 and 1, turned 45 degrees about z, reach 0.707 + 0.707 = 1.414 along x.
  for (int i = 0; i < 3; ++i) reach += glm::abs(out.Axes[i]) * out.HalfExtents[i];
  out.WorldBounds.Min = out.Center - reach;
  out.WorldBounds.Max = out.Center + reach;
  bool finite = std::isfinite(reach.x + reach.y + reach.z + out.Center.x + out.Center.y + out.Center.z);
  out.Empty = !finite || out.HalfExtents == glm::vec3(0.0f);
}

}  // namespace engine

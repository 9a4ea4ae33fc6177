// CapsuleCollider: a capsule of `radius` whose total `height` (caps included)
// runs along the local axis `direction` (0 = X, 1 = Y, 2 = Z) through
// `center`. Soldiers carry an upright trigger capsule.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public ClonableComponent<CapsuleCollider, Collider> {
public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeKind Kind() const override { return ShapeKind::Capsule; }

  // The world shape of a capsule with these fields under `localToWorld`: what the collider
  // caches, for callers that keep their capsules' poses outside transforms.
  static void BuildShape(const glm::mat4& localToWorld, const glm::vec3& center, float radius, float height,
                         int direction, WorldShape& out);

protected:
  glm::vec4 ShapeParams() const override { return glm::vec4(radius, height, static_cast<float>(direction), 0.0f); }
  void BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const override;
};

}  // namespace engine

// SphereCollider: a sphere of `radius` around `center`, scaled by the largest
// axis of the object's world scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ClonableComponent<SphereCollider, Collider> {
public:
  float radius = 0.5f;

  ShapeKind Kind() const override { return ShapeKind::Sphere; }

protected:
  glm::vec4 ShapeParams() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
  void BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const override;
};

}  // namespace engine

// BoxCollider: a box of `size` around `center`, oriented and scaled by the
// object's world transform. Towers, ground tiles, barriers and the cuttable
// connection lines carry one; a box of size zero has no area.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ClonableComponent<BoxCollider, Collider> {
public:
  glm::vec3 size{1.0f};

  ShapeKind Kind() const override { return ShapeKind::Box; }

protected:
  glm::vec4 ShapeParams() const override { return glm::vec4(size, 0.0f); }
  void BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const override;
};

}  // namespace engine

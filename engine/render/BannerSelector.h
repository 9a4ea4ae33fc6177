// BannerSelector: picks the banner mesh of its object's MeshRenderer by side,
// so sides differ by flag shape as well as colour. SetSide chooses directly;
// with no side set it follows the renderer's "_Color", taking the side whose
// palette colour is nearest, so a plain recolour also changes the shape.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class BannerSelector : public ClonableComponent<BannerSelector> {
public:
  // -1: follow the colour.
  int Side = -1;

  void SetSide(int side);
  void LateUpdate(float dt) override;
  void Start() override;

  // The side whose main or dark palette colour is nearest to `color`.
  static int NearestSide(const glm::vec4& color);

private:
  void Show(int side);
  int shown = -2;
  uint64_t seenBlock = 0;
};

}  // namespace engine

// Floor: a tower piece or ground tile model. ColorChangePart stands for the
// renderers that take the side's or ground style's colour; the map service
// writes their "_Color" and "_DarkColor" values.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace siege {

struct FloorColorPart {
  glm::vec4 Color{1.0f};
  glm::vec4 DarkColor{1.0f};
};

class Floor : public engine::ClonableComponent<Floor> {
public:
  // How many coloured parts the model has; set from the prefab.
  int ColorParts = 1;
  std::vector<FloorColorPart> ColorChangePart;

  void Awake() override {
    if (ColorChangePart.empty()) ColorChangePart.resize(ColorParts > 0 ? ColorParts : 0);
  }
};

}  // namespace siege

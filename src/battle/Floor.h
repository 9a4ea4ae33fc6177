// Floor: a tower piece, ground tile or map model. Each colour part paints one
// of the model's renderers with "_Color" and "_DarkColor"; the last part also
// paints any further renderers (a top piece's banner). The map service sets them.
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

  void Awake() override;
  // Sets part `index` (ignored past the last part) and repaints its renderers.
  void SetPartColor(size_t index, const glm::vec4& color, const glm::vec4& darkColor);
  void SetPartColor(size_t index, const glm::vec4& color);

private:
  // Looked up on each paint: copies made from a pooled model must never reach the model's renderers.
  void Paint(size_t index);
};

}  // namespace siege

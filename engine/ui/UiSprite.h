// UiSprite: an image item of a package, drawn as vector shapes inside its own
// design box and stretched to whatever node shows it. Icons (coins, gears,
// soldiers' badges) are made this way instead of bitmaps.
#pragma once

#include "engine/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {

class UiDrawList;

struct UiSpriteShape {
  UiShape Shape = UiShape::Rect;
  glm::vec2 Position{0.0f};  // top-left within the sprite's box
  glm::vec2 Size{0.0f};
  float Radius = 0.0f;
  float Rotation = 0.0f;  // degrees around the shape's centre
  UiColor Fill{1.0f};
  UiColor Stroke{0.0f};
  float StrokeWidth = 0.0f;
  // A triangle's corners in the sprite's box; the other shapes use Position and Size.
  std::array<glm::vec2, 3> Points{};
};

struct UiSprite {
  glm::vec2 Size{100.0f, 100.0f};
  std::vector<UiSpriteShape> Shapes;

  // Draws the sprite stretched over (0,0)-(size) of the matrix's space, tinted, cut at
  // `fill` of its width (1 = whole).
  void Draw(UiDrawList& list, const glm::mat3& matrix, glm::vec2 size, const UiColor& tint, float alpha, bool grayed,
            float fill) const;
};

}  // namespace engine

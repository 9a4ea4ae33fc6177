/*
 * Draws a list of vector shapes, defined in the sprite's own box, into a node of another size.
 * Each shape gets a matrix for its rotation, followed by the stretch to the node and the node's
 * own matrix, and its colours are tinted, optionally grayed and faded before they reach the draw
 * list.
 */
#include "engine/ui/UiSprite.h"

#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace engine {

void UiSprite::Draw(UiDrawList& list, const glm::mat3& matrix, glm::vec2 size, const UiColor& tint, float alpha,
                    bool grayed, float fill) const {
  if (Size.x <= 0.0f || Size.y <= 0.0f || fill <= 0.0f) return;
  const glm::vec2 stretch = size / Size;
  glm::mat3 toNode(1.0f);
  toNode[0][0] = stretch.x;
  toNode[1][1] = stretch.y;
  const glm::mat3 base = matrix * toNode;
  const bool clipped = fill < 1.0f;
  if (clipped) {
    // A partial fill clips instead of squeezing: 100 wide at fill 0.25 shows the left 25 units.
    const glm::vec2 a = glm::vec2(matrix * glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec2 b = glm::vec2(matrix * glm::vec3(size.x * fill, size.y, 1.0f));
    list.PushClip(glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
  }
  for (const UiSpriteShape& shape : Shapes) {
    if (shape.Shape == UiShape::Triangle) {
      UiColor color = shape.Fill * tint;
      if (grayed) color = UiDrawList::Gray(color);
      color.a *= alpha;
      list.AddTriangle(base, shape.Points, color);
      continue;
    }
    const glm::vec2 centre = shape.Position + shape.Size * 0.5f;
    const float radians = glm::radians(shape.Rotation);
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(c, s, 0.0f);
    local[1] = glm::vec3(-s, c, 0.0f);
    // The translation keeps the shape's centre fixed while it turns. A 20 by 10 shape at the
    // origin turned by 90 degrees gets offset (15, -5), which brings its middle (10, 5) back to
    // (10, 5).
    local[2] =
        glm::vec3(centre - glm::vec2(c, s) * (shape.Size.x * 0.5f) - glm::vec2(-s, c) * (shape.Size.y * 0.5f), 1);
    UiColor fillColor = shape.Fill * tint;
    UiColor strokeColor = shape.Stroke * tint;
    if (grayed) {
      fillColor = UiDrawList::Gray(fillColor);
      strokeColor = UiDrawList::Gray(strokeColor);
    }
    fillColor.a *= alpha;
    strokeColor.a *= alpha;
    list.AddShape(base * local, glm::vec2(0.0f), shape.Size, shape.Shape, shape.Radius, fillColor, strokeColor,
                  shape.StrokeWidth);
  }
  if (clipped) list.PopClip();
}

}  // namespace engine

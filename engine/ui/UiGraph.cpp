/*
 * Keeps a shape's description in the node and turns it into one draw command when the tree is
 * drawn. The Draw methods only store values, so the last call decides what appears.
 */
#include "engine/ui/UiGraph.h"

#include "engine/ui/UiDrawList.h"

namespace engine {

void UiGraph::DrawRect(float width, float height, float lineSize, const UiColor& lineColor, const UiColor& fill) {
  SetSize(width, height);
  shape = UiShape::Rect;
  strokeWidth = lineSize;
  strokeColor = lineColor;
  fillColor = fill;
}

// Stroke width and colour are left as an earlier DrawRect set them.
void UiGraph::DrawRoundRect(float width, float height, const UiColor& fill, float radius) {
  SetSize(width, height);
  shape = UiShape::RoundRect;
  cornerRadius = radius;
  fillColor = fill;
}

bool UiGraph::ContainsLocal(glm::vec2 local) const {
  if (!UiNode::ContainsLocal(local)) return false;
  if (shape != UiShape::Ellipse) return true;
  const glm::vec2 half = Size() * 0.5f;
  // Scales the ellipse to a unit circle: in a 100 by 50 box, (90, 45) gives (0.8, 0.8), and 1.28 >
  // 1 is a miss.
  const glm::vec2 d = (local - half) / half;
  return d.x * d.x + d.y * d.y <= 1.0f;
}

void UiGraph::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  UiColor fill = parentGrayed ? UiDrawList::Gray(fillColor) : fillColor;
  UiColor stroke = parentGrayed ? UiDrawList::Gray(strokeColor) : strokeColor;
  fill.a *= parentAlpha;
  stroke.a *= parentAlpha;
  list.AddShape(matrix, glm::vec2(0.0f), Size(), shape, cornerRadius, fill, stroke, strokeWidth);
}

}  // namespace engine

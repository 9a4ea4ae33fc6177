#include "src/ui/GuideMaskLayer.h"

#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace siege {

void GuideMaskLayer::SetHole(glm::vec2 holeAt, glm::vec2 holeExtent, float cornerRadius) {
  holePosition = holeAt;
  holeSize = glm::max(holeExtent, glm::vec2(0.0f));
  holeRadius = std::clamp(cornerRadius, 0.0f, std::min(holeSize.x, holeSize.y) * 0.5f);
}

bool GuideMaskLayer::InsideHole(glm::vec2 local) const {
  if (holeSize.x <= 0.0f || holeSize.y <= 0.0f) return false;
  const glm::vec2 half = holeSize * 0.5f;
  // Distance to the rounded rectangle, as the shader measures it.
  const glm::vec2 q = glm::abs(local - holePosition - half) - half + glm::vec2(holeRadius);
  const float distance = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - holeRadius;
  return distance < 0.0f;
}

bool GuideMaskLayer::ContainsLocal(glm::vec2 local) const { return UiNode::ContainsLocal(local) && !InsideHole(local); }

void GuideMaskLayer::DrawSelf(engine::UiDrawList& list, const glm::mat3& matrix, float parentAlpha,
                              bool parentGrayed) const {
  engine::UiColor dark = parentGrayed ? engine::UiDrawList::Gray(color) : color;
  dark.a *= parentAlpha;
  if (dark.a <= 0.0f) return;
  // The stroke lies inside the shape: a rounded box grown by CoverWidth on every side, stroked
  // CoverWidth wide, leaves exactly the hole (with its own corner radius) uncovered.
  const glm::vec2 origin = holePosition - glm::vec2(CoverWidth);
  const glm::vec2 coverSize = holeSize + glm::vec2(CoverWidth * 2.0f);
  list.AddShape(matrix, origin, coverSize, engine::UiShape::RoundRect, holeRadius + CoverWidth, engine::UiColor(0.0f),
                dark, CoverWidth);
}

}  // namespace siege

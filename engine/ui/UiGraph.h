// UiGraph: a plain shape node (rectangle, rounded rectangle, ellipse or star) with a
// fill and an optional stroke. Backgrounds, bars, touch areas and placeholders
// are graphs.
#pragma once

#include "engine/ui/UiNode.h"

namespace engine {

class UiGraph : public UiNode {
public:
  UiShape shape = UiShape::Rect;
  float cornerRadius = 0.0f;
  UiColor fillColor{1.0f};
  UiColor strokeColor{0.0f};
  float strokeWidth = 0.0f;

  void SetColor(const UiColor& color) override { fillColor = color; }
  UiColor Color() const { return fillColor; }
  void DrawRect(float width, float height, float lineSize, const UiColor& lineColor, const UiColor& fill);
  void DrawRoundRect(float width, float height, const UiColor& fill, float radius);

  bool ContainsLocal(glm::vec2 local) const override;

protected:
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;
};

}  // namespace engine

// GuideMaskLayer: the dark layer of the guide overlay with one hole cut into
// it. It is drawn as a single shape whose very wide inner stroke covers
// everything around the hole, and it takes every touch except those inside
// the hole, which fall through to the windows below. UiGuideController moves
// and sizes the hole.
#pragma once

#include "engine/ui/UiNode.h"

namespace siege {

class GuideMaskLayer : public engine::UiNode {
public:
  // Far enough beyond the hole to cover a whole portrait screen from any hole position.
  static constexpr float CoverWidth = 4000.0f;

  engine::UiColor color{0.0f, 0.0f, 0.0f, 0.6f};

  // The hole in the layer's own coordinates; a corner radius of half the shorter side makes it round.
  void SetHole(glm::vec2 position, glm::vec2 size, float cornerRadius);
  glm::vec2 HolePosition() const { return holePosition; }
  glm::vec2 HoleSize() const { return holeSize; }
  bool InsideHole(glm::vec2 local) const;

  bool ContainsLocal(glm::vec2 local) const override;

protected:
  void DrawSelf(engine::UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  glm::vec2 holePosition{0.0f};
  glm::vec2 holeSize{0.0f};
  float holeRadius = 0.0f;
};

}  // namespace siege

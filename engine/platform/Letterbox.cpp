/*
 * Fits the design aspect into a drawable area and converts window points to game-area pixels. Fit
 * gives the centred rectangle, and WindowToViewport subtracts that rectangle's corner from a point
 * after scaling it to drawable pixels. Neither keeps state.
 */
#include "engine/platform/Letterbox.h"

#include <cmath>
#include <cstdint>

namespace engine {

ViewportRect Letterbox::Fit(int drawableWidth, int drawableHeight, int designWidth, int designHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0 || designWidth <= 0 || designHeight <= 0) return {};
  // Compare aspects by cross-multiplying so that an exact fit stays exact.
  const int64_t wide = int64_t{drawableWidth} * designHeight;
  const int64_t tall = int64_t{drawableHeight} * designWidth;
  ViewportRect rect;
  // For 1920x1080 and a 450x975 design, 1872000 > 486000, so the height fills: width 498 (from
  // 498.46), X 711, Y 0.
  if (wide > tall) {
    rect.Height = drawableHeight;
    rect.Width = static_cast<int>(std::lround(static_cast<double>(drawableHeight) * designWidth / designHeight));
  } else {
    rect.Width = drawableWidth;
    rect.Height = static_cast<int>(std::lround(static_cast<double>(drawableWidth) * designHeight / designWidth));
  }
  if (rect.Width > drawableWidth) rect.Width = drawableWidth;
  if (rect.Height > drawableHeight) rect.Height = drawableHeight;
  if (rect.Width <= 0 || rect.Height <= 0) return {};
  rect.X = (drawableWidth - rect.Width) / 2;
  rect.Y = (drawableHeight - rect.Height) / 2;
  return rect;
}

glm::vec2 Letterbox::WindowToViewport(const ViewportRect& viewport, glm::vec2 windowSize, glm::vec2 drawableSize,
                                      glm::vec2 windowPoint) {
  glm::vec2 scale{1.0f, 1.0f};
  if (windowSize.x > 0.0f && windowSize.y > 0.0f) scale = drawableSize / windowSize;
  // A 960x540 window on that area doubles (400, 100) to (800, 200), giving (89, 200). Points over
  // a bar are not clamped.
  const glm::vec2 drawablePoint = windowPoint * scale;
  return drawablePoint - glm::vec2(static_cast<float>(viewport.X), static_cast<float>(viewport.Y));
}

}  // namespace engine

// Letterbox: where the portrait game area sits inside a window of any shape.
// The window platform fits the design aspect into the drawable area, centred
// with black bars, and maps window pixels into that area for Input.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Pixels of the drawable area, origin at the top-left.
struct ViewportRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // The same rectangle with GL's bottom-left origin, for glViewport.
  int GlY(int drawableHeight) const { return drawableHeight - Y - Height; }
  bool operator==(const ViewportRect&) const = default;
};

class Letterbox {
public:
  // The largest rectangle of the design aspect that fits, centred; empty when nothing fits.
  static ViewportRect Fit(int drawableWidth, int drawableHeight, int designWidth, int designHeight);
  // A point in window coordinates (which differ from drawable pixels on high-density
  // displays) as game-area pixels relative to the viewport's top-left corner.
  static glm::vec2 WindowToViewport(const ViewportRect& viewport, glm::vec2 windowSize, glm::vec2 drawableSize,
                                    glm::vec2 windowPoint);
};

}  // namespace engine

// UiDrawList: what one frame of the UI tree looks like, as a flat list of
// shapes (rectangles, rounded rectangles, ellipses) and glyph quads in root
// (design) coordinates. Nodes append to it; UiGlRenderer turns it into GL
// draws. It needs no GL, so tests can read what would be drawn.
#pragma once

#include "engine/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {

struct UiDrawCommand {
  enum class Kind { Shape, Glyph };
  Kind kind = Kind::Shape;
  UiShape shape = UiShape::Rect;
  // Corners in root coordinates: top-left, top-right, bottom-right, bottom-left (a triangle: its three).
  std::array<glm::vec2, 4> corners{};
  glm::vec2 localSize{0.0f};  // the shape's own width and height, before the matrix
  float radius = 0.0f;
  float strokeWidth = 0.0f;
  UiColor fill{1.0f};
  UiColor stroke{0.0f};
  glm::vec4 uv{0.0f};                        // glyph texture rectangle (u0, v0, u1, v1)
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // root-space rectangle (x0, y0, x1, y1)
};

class UiDrawList {
public:
  // Screen pixels per design unit; text is rendered at this resolution to stay sharp.
  float pixelScale = 1.0f;

  // A shape covering the local rectangle (origin, size) under the matrix.
  void AddShape(const glm::mat3& matrix, glm::vec2 origin, glm::vec2 size, UiShape shape, float radius,
                const UiColor& fill, const UiColor& stroke, float strokeWidth);
  // A flat-filled triangle of local corners under the matrix.
  void AddTriangle(const glm::mat3& matrix, const std::array<glm::vec2, 3>& points, const UiColor& fill);
  void AddGlyph(const glm::mat3& matrix, glm::vec2 origin, glm::vec2 size, const glm::vec4& uv, const UiColor& color);

  // Clips what follows to a root-space rectangle, intersected with the current clip.
  void PushClip(const glm::vec4& rect);
  void PopClip();

  const std::vector<UiDrawCommand>& Commands() const { return commands; }
  void Clear();

  // Greyed nodes are drawn with desaturated colours.
  static UiColor Gray(const UiColor& color);

private:
  std::vector<UiDrawCommand> commands;
  std::vector<glm::vec4> clips;
};

}  // namespace engine

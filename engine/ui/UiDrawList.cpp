/*
 * Collects shapes, triangles and glyphs as a flat list of draw commands, in the order they are
 * added. Corners are transformed by the matrix on adding, and the clip on top of the stack is
 * copied into each command, so clips must be pushed before the drawing they limit and popped after
 * it.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {
namespace {
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
}  // namespace

void UiDrawList::AddShape(const glm::mat3& matrix, glm::vec2 origin, glm::vec2 size, UiShape shape, float radius,
                          const UiColor& fill, const UiColor& stroke, float strokeWidth) {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // A stroke counts only with both alpha and width; with no visible fill either, there is nothing
  // to draw.
  if (fill.a <= 0.0f && (stroke.a <= 0.0f || strokeWidth <= 0.0f)) return;
  UiDrawCommand command;
  command.kind = UiDrawCommand::Kind::Shape;
  command.shape = shape;
  // Corners go round the rectangle from the origin: along x, the far corner, then along y.
  command.corners = {Apply(matrix, origin), Apply(matrix, origin + glm::vec2(size.x, 0.0f)),
                     Apply(matrix, origin + size), Apply(matrix, origin + glm::vec2(0.0f, size.y))};
  command.localSize = size;
  // Capped at half the shorter side so opposite corners cannot overlap: a 100 by 20 shape with
  // radius 30 gets 10.
  command.radius = std::min(radius, std::min(size.x, size.y) * 0.5f);
  command.strokeWidth = strokeWidth;
  command.fill = fill;
  command.stroke = stroke;
  if (!clips.empty()) command.clip = clips.back();
  commands.push_back(command);
}

void UiDrawList::AddTriangle(const glm::mat3& matrix, const std::array<glm::vec2, 3>& points, const UiColor& fill) {
  if (fill.a <= 0.0f) return;
  UiDrawCommand command;
  command.kind = UiDrawCommand::Kind::Shape;
  command.shape = UiShape::Triangle;
  const glm::vec2 last = Apply(matrix, points[2]);
  // A command has four corners, so the third point is repeated to fill the last.
  command.corners = {Apply(matrix, points[0]), Apply(matrix, points[1]), last, last};
  command.fill = fill;
  if (!clips.empty()) command.clip = clips.back();
  commands.push_back(command);
}

void UiDrawList::AddGlyph(const glm::mat3& matrix, glm::vec2 origin, glm::vec2 size, const glm::vec4& uv,
                          const UiColor& color) {
  if (color.a <= 0.0f) return;
  UiDrawCommand command;
  command.kind = UiDrawCommand::Kind::Glyph;
  command.corners = {Apply(matrix, origin), Apply(matrix, origin + glm::vec2(size.x, 0.0f)),
                     Apply(matrix, origin + size), Apply(matrix, origin + glm::vec2(0.0f, size.y))};
  command.localSize = size;
  command.uv = uv;
  command.fill = color;
  if (!clips.empty()) command.clip = clips.back();
  commands.push_back(command);
}

void UiDrawList::PushClip(const glm::vec4& rect) {
  glm::vec4 next = rect;
  if (!clips.empty()) {
    const glm::vec4& outer = clips.back();
    // A clip holds its low corner in x, y and its high corner in z, w. Pushing (50, 50, 200, 80)
    // inside (0, 0, 100, 100) gives (50, 50, 100, 80). The outer clip is already cut by those
    // around it, so comparing with the top is enough.
    next = glm::vec4(std::max(outer.x, rect.x), std::max(outer.y, rect.y), std::min(outer.z, rect.z),
                     std::min(outer.w, rect.w));
  }
  clips.push_back(next);
}

void UiDrawList::PopClip() {
  // A pop without a matching push is ignored.
  if (!clips.empty()) clips.pop_back();
}

void UiDrawList::Clear() {
  commands.clear();
  // Dropping the clips too keeps an unpaired push from cutting what is added next.
  clips.clear();
}

UiColor UiDrawList::Gray(const UiColor& color) {
  // Rec. 601 luma keeps the perceived brightness of the original colour.
  const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
  // Alpha is kept, so a grayed colour stays as transparent as before; pure red becomes 0.299 in
  // all three channels.
  return UiColor(luma, luma, luma, color.a);
}

}  // namespace engine

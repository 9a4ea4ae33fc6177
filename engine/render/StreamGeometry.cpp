/*
 * Helpers that turn simple descriptions into quads for the render queue: ribbons along a line of
 * points and single billboards. The colour and texture scale lookups give callers the tint and UV
 * scale to go with them. Nothing is kept between calls except the looked-up property ids.
 */
#include "engine/render/StreamGeometry.h"

#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

glm::vec4 StreamGeometry::MaterialColor(const Material* material, const MaterialPropertyBlock* block) {
  static const int ids[] = {ShaderProperties::PropertyToID("_Color"), ShaderProperties::PropertyToID("_TintColor"),
                            ShaderProperties::PropertyToID("_MainColor")};
  glm::vec4 color(1.0f);
  // Each property is resolved by itself: the block's value replaces the material's, and a missing
  // one counts as white. What is found is multiplied, so 0.5 in two of them gives 0.25.
  for (int id : ids) {
    std::optional<glm::vec4> value;
    if (block) value = block->Table().FindVector(id);
    if (!value && material) value = material->Table().FindVector(id);
    if (value) color *= *value;
  }
  return color;
}

glm::vec2 StreamGeometry::TextureScale(const Material* material) {
  return material ? material->GetTextureScale("_MainTex") : glm::vec2(1.0f);
}

void StreamGeometry::Ribbon(RenderQueue& queue, const std::vector<RibbonPoint>& points, const glm::vec3& eye,
                            const glm::vec4& tint, const glm::vec2& uvScale) {
  if (points.size() < 2) return;
  auto sideAt = [&](size_t i) {
    // The direction at a point runs from its previous to its next neighbour, which rounds corners;
    // at the two ends the index is clamped and the point itself stands in.
    const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)].position;
    const glm::vec3 behind = points[i == 0 ? 0 : i - 1].position;
    glm::vec3 along = ahead - behind;
    // Coinciding points have no direction, and a zero vector could not be normalised later.
    if (glm::dot(along, along) < 1e-12f) along = glm::vec3(0, 0, 1);
    glm::vec3 side = glm::cross(along, eye - points[i].position);
    // Happens when the eye looks straight along the ribbon; the world's up axis then replaces the
    // view direction.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(along, glm::vec3(0, 1, 0));
    return glm::normalize(side);
  };
  glm::vec3 previousSide = sideAt(0);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 nextSide = sideAt(i + 1);
    const RibbonPoint& a = points[i];
    const RibbonPoint& b = points[i + 1];
    StreamVertex v0{a.position - previousSide * a.width * 0.5f, a.color * tint, {a.u * uvScale.x, 0.0f}};
    StreamVertex v1{a.position + previousSide * a.width * 0.5f, a.color * tint, {a.u * uvScale.x, uvScale.y}};
    StreamVertex v2{b.position + nextSide * b.width * 0.5f, b.color * tint, {b.u * uvScale.x, uvScale.y}};
    StreamVertex v3{b.position - nextSide * b.width * 0.5f, b.color * tint, {b.u * uvScale.x, 0.0f}};
    queue.Quad(v0, v1, v2, v3);
    // Neighbouring quads share the same edge, so the strip has no gaps at its joints.
    previousSide = nextSide;
  }
}

void StreamGeometry::Billboard(RenderQueue& queue, const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
                               float size, const glm::vec4& color) {
  const glm::vec3 r = right * size * 0.5f;
  const glm::vec3 u = up * size * 0.5f;
  queue.Quad({center - r - u, color, {0, 0}}, {center + r - u, color, {1, 0}}, {center + r + u, color, {1, 1}},
             {center - r + u, color, {0, 1}});
}

}  // namespace engine

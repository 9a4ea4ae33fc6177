// StreamGeometry: helpers shared by the camera-facing renderers: a ribbon
// through a list of points that turns its flat side to the camera, and a
// billboard quad. They resolve the material's colour and "_MainTex" tiling
// into the vertices so the queue can merge many renderers into one draw.
#pragma once

#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Material;
class MaterialPropertyBlock;
class RenderQueue;

struct RibbonPoint {
  glm::vec3 position;
  float width;
  glm::vec4 color;
  float u;  // texture coordinate along the ribbon
};

class StreamGeometry {
public:
  // The colour every vertex is multiplied by: "_Color" x "_TintColor" x "_MainColor", block before material.
  static glm::vec4 MaterialColor(const Material* material, const MaterialPropertyBlock* block);
  static glm::vec2 TextureScale(const Material* material);
  static void Ribbon(RenderQueue& queue, const std::vector<RibbonPoint>& points, const glm::vec3& eye,
                     const glm::vec4& tint, const glm::vec2& uvScale);
  static void Billboard(RenderQueue& queue, const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
                        float size, const glm::vec4& color);
};

}  // namespace engine

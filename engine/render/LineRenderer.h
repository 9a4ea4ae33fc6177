// LineRenderer: a ribbon through world points that faces the camera, with
// start and end width and colour. Its material's "_MainTex" is repeated along
// the line by the texture scale ("_MainTex" tiling, e.g. once per unit), and
// "_Color" tints it. Connection lines, half lines and the drag line use it.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/StreamGeometry.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
  LineRenderer();

  float startWidth = 0.5f;
  float endWidth = 0.5f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool useWorldSpace = true;

  void SetPositionCount(int count);
  void SetPosition(int index, const glm::vec3& position);
  void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }
  const std::vector<glm::vec3>& Positions() const { return positions; }

  void Collect(RenderQueue& queue, const Camera& camera) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<LineRenderer>(*this); }

private:
  std::vector<glm::vec3> positions;
  std::vector<RibbonPoint> scratch;
};

}  // namespace engine

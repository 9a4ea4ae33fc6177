// TrailRenderer: a ribbon along the path its object moved over the last
// `time` seconds, thinning and fading towards the tail. The finger trail and
// effect streaks use it; Clear() forgets the path at once.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/StreamGeometry.h"

#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace engine {

class TrailRenderer : public Renderer {
public:
  TrailRenderer();

  float time = 0.3f;
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;
  bool emitting = true;

  void Clear();

  void LateUpdate(float dt) override;
  void Collect(RenderQueue& queue, const Camera& camera) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<TrailRenderer>(*this); }

private:
  struct Point {
    glm::vec3 position;
    float age;
  };
  std::deque<Point> points;
  std::vector<RibbonPoint> scratch;
};

}  // namespace engine

/*
 * Records where the object has been and draws that path as a ribbon. LateUpdate ages the points,
 * drops expired ones from the front and appends new ones at the back; Collect walks them from
 * newest to oldest into a reused buffer, opens a stream on the queue and has StreamGeometry fill
 * it.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

TrailRenderer::TrailRenderer() {
  auto trailMaterial = std::make_shared<Material>("Unlit", "Trail");
  trailMaterial->blend = BlendMode::Additive;
  trailMaterial->SetTexture("_MainTex", TextureLibrary::Instance().Get("White"));
  SetSharedMaterial(trailMaterial);
  sortingLayerName = "Effect";
}

void TrailRenderer::Clear() { points.clear(); }

void TrailRenderer::LateUpdate(float dt) {
  // Points enter at age 0 and age together, so the front is the oldest and removal can stop at the
  // first survivor. This runs before the emitting check so that a stopped trail still dies away.
  for (Point& p : points) p.age += dt;
  while (!points.empty() && points.front().age > time) points.pop_front();
  if (!emitting) return;
  const glm::vec3 here = GetTransform().Position();
  if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance) {
    points.push_back({here, 0.0f});
  }
}

void TrailRenderer::Collect(RenderQueue& queue, const Camera& camera) {
  // A ribbon needs two points, and the time test protects the division below.
  if (points.size() < 2 || time <= 0.0f) return;
  scratch.clear();
  // The newest point is the head: full width and colour; older points fade towards the end values.
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    // With time 0.3, a point aged 0.15 gets t = 0.5 and, by default, half the start width; t is
    // also its texture coordinate.
    const float t = std::min(1.0f, it->age / time);
    scratch.push_back(
        {it->position, startWidth + (endWidth - startWidth) * t, startColor + (endColor - startColor) * t, t});
  }
  const Material* shared = SharedMaterial().get();
  const MaterialPropertyBlock* propertyBlock = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  queue.BeginStream(shared ? shared->GetTexture("_MainTex") : nullptr,
                    static_cast<int>(shared ? shared->blend : BlendMode::Additive), SortingLayerId(), sortingOrder);
  StreamGeometry::Ribbon(queue, scratch, camera.GetTransform().Position(),
                         StreamGeometry::MaterialColor(shared, propertyBlock), glm::vec2(1.0f));
}

}  // namespace engine

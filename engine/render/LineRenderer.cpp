/*
 * Turns the stored points into a camera-facing ribbon in the render queue. Collect measures the
 * whole line first, then walks it again to blend width and colour by the share of length covered.
 * The points persist between calls, while scratch is refilled on each Collect that draws.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StreamGeometry.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

LineRenderer::LineRenderer() {
  auto lineMaterial = std::make_shared<Material>("Unlit", "Line");
  lineMaterial->blend = BlendMode::Alpha;
  lineMaterial->SetTexture("_MainTex", TextureLibrary::Instance().Get("LineArrow"));
  SetSharedMaterial(lineMaterial);
  sortingLayerName = "Line";
}

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  // Indices past the count are ignored, so SetPositionCount must come before the points are set.
  if (index < 0 || static_cast<size_t>(index) >= positions.size()) return;
  positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::Collect(RenderQueue& queue, const Camera& camera) {
  if (positions.size() < 2) return;
  const Material* shared = SharedMaterial().get();
  const MaterialPropertyBlock* propertyBlock = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  float total = 0.0f;
  for (size_t i = 1; i < positions.size(); ++i) total += glm::distance(positions[i - 1], positions[i]);
  // Points that all coincide have no length to divide by, so nothing is drawn.
  if (total <= 0.0f) return;
  scratch.clear();
  float along = 0.0f;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) along += glm::distance(positions[i - 1], positions[i]);
    // Blending follows length, not index: points at 0, 1 and 4 get t 0, 0.25 and 1, so a width
    // going from 0.5 to 0.1 is 0.4 at the middle point.
    const float t = along / total;
    const glm::vec3 p = useWorldSpace ? positions[i] : GetTransform().TransformPoint(positions[i]);
    scratch.push_back({p, startWidth + (endWidth - startWidth) * t, startColor + (endColor - startColor) * t, t});
  }
  auto texture = shared ? shared->GetTexture("_MainTex") : nullptr;
  queue.BeginStream(texture, static_cast<int>(shared ? shared->blend : BlendMode::Alpha), SortingLayerId(),
                    sortingOrder);
  StreamGeometry::Ribbon(queue, scratch, camera.GetTransform().Position(),
                         StreamGeometry::MaterialColor(shared, propertyBlock), StreamGeometry::TextureScale(shared));
}

}  // namespace engine

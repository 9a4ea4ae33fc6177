/*
 * Turns a sprite into one quad in the render queue each time Collect runs. The quad is spanned by
 * the object's right and up axes around its position, and its colour is the sprite's own
 * multiplied by the material's.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StreamGeometry.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  auto spriteMaterial = std::make_shared<Material>("Unlit", "Sprite");
  spriteMaterial->blend = BlendMode::Alpha;
  SetSharedMaterial(spriteMaterial);
}

void SpriteRenderer::Collect(RenderQueue& queue, const Camera& /*camera*/) {
  if (!sprite) return;
  // Without slicing, a 256 by 128 texture becomes 2.56 by 1.28 units; Sliced ignores the texture's
  // size.
  const glm::vec2 extent =
      drawMode == SpriteDrawMode::Sliced ? size : glm::vec2(sprite->Width(), sprite->Height()) / PixelsPerUnit;
  const Transform& t = GetTransform();
  const glm::vec3 center = t.Position();
  const glm::vec3 scale = t.LossyScale();
  // Half extents, since the corners are reached by stepping both ways from the centre.
  const glm::vec3 right = t.Right() * extent.x * scale.x * 0.5f;
  const glm::vec3 up = t.Up() * extent.y * scale.y * 0.5f;
  const MaterialPropertyBlock* propertyBlock = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  const glm::vec4 c = color * StreamGeometry::MaterialColor(SharedMaterial().get(), propertyBlock);
  queue.BeginStream(sprite, static_cast<int>(BlendMode::Alpha), SortingLayerId(), sortingOrder);
  queue.Quad({center - right - up, c, {0, 0}}, {center + right - up, c, {1, 0}}, {center + right + up, c, {1, 1}},
             {center - right + up, c, {0, 1}});
}

}  // namespace engine

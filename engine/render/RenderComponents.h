// RenderComponents: registers the drawing components with the prefab factory
// ("MeshRenderer", "LineRenderer", "SpriteRenderer", "TrailRenderer",
// "ParticleSystem", "Camera", "BannerSelector"). Called once at start-up.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine

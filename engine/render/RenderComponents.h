// RenderComponents: registers the drawing and sound components with the
// prefab factory ("MeshRenderer", "LineRenderer", "SpriteRenderer",
// "TrailRenderer", "ParticleSystem", "Camera", "BannerSelector",
// "AudioSource") and the "clip" asset type. Called once at start-up.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine

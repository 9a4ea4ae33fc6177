// MeshRenderer: draws one mesh with its shared materials (one draw per
// material, as extra materials repeat the mesh) through the instanced path.
// The per-renderer block supplies "_Color", "_DarkColor", "_TintColor",
// "_MainColor" and "_vatTime"; values it lacks come from the material.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderer {
public:
  std::shared_ptr<Mesh> mesh;

  void Collect(RenderQueue& queue, const Camera& camera) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

  // The values one instance of this renderer draws with under `material`.
  static void ResolveInstance(const Material& material, const MaterialPropertyBlock* block, InstanceData& out);
};

}  // namespace engine

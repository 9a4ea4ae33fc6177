#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProperties.h"

namespace engine {
namespace {

struct Ids {
  int color = ShaderProperties::PropertyToID("_Color");
  int dark = ShaderProperties::PropertyToID("_DarkColor");
  int tint = ShaderProperties::PropertyToID("_TintColor");
  int main = ShaderProperties::PropertyToID("_MainColor");
  int vatTime = ShaderProperties::PropertyToID("_vatTime");
};

const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}

glm::vec4 Pick(const Material& material, const MaterialPropertyBlock* block, int id, const glm::vec4& fallback) {
  if (block) {
    if (auto value = block->Table().FindVector(id)) return *value;
  }
  return material.Table().FindVector(id).value_or(fallback);
}

}  // namespace

void MeshRenderer::ResolveInstance(const Material& material, const MaterialPropertyBlock* block, InstanceData& out) {
  const Ids& ids = PropertyIds();
  const glm::vec4 white(1.0f);
  out.color = Pick(material, block, ids.color, white);
  out.dark = Pick(material, block, ids.dark, out.color * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
  out.tint = Pick(material, block, ids.tint, white) * Pick(material, block, ids.main, white);
  out.params = glm::vec4(Pick(material, block, ids.vatTime, glm::vec4(0.0f)).x, 0.0f, 0.0f, 0.0f);
}

void MeshRenderer::Collect(RenderQueue& queue, const Camera& /*camera*/) {
  if (!mesh) return;
  const glm::mat4& model = GetTransform().LocalToWorld();
  const MaterialPropertyBlock* block = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  const int layer = SortingLayerId();
  for (const auto& shared : sharedMaterials) {
    if (!shared) continue;
    InstanceData& instance = queue.AddInstance(mesh, shared, layer, sortingOrder);
    instance.model = model;
    ResolveInstance(*shared, block, instance);
  }
}

}  // namespace engine

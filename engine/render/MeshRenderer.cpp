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

}  // namespace

void MeshRenderer::ResolveInstance(const Material& material, const MaterialPropertyBlock* block, InstanceData& out) {
  const Ids& ids = PropertyIds();
  // One walk over each table rather than a search per property and table: this runs for
  // every drawn part every frame. The block's values win over the material's, and within a
  // table the first entry of an id counts, as a search would find it.
  enum Slot { Color, Dark, Tint, Main, VatTime, SlotCount };
  const glm::vec4* found[SlotCount] = {};
  auto take = [&](const PropertyTable& table) {
    for (const auto& [id, value] : table.Vectors()) {
      int slot = id == ids.color     ? Color
                 : id == ids.dark    ? Dark
                 : id == ids.tint    ? Tint
                 : id == ids.main    ? Main
                 : id == ids.vatTime ? VatTime
                                     : -1;
      if (slot >= 0 && found[slot] == nullptr) found[slot] = &value;
    }
  };
  if (block) take(block->Table());
  take(material.Table());
  const glm::vec4 white(1.0f);
  out.color = found[Color] ? *found[Color] : white;
  out.dark = found[Dark] ? *found[Dark] : out.color * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f);
  out.tint = (found[Tint] ? *found[Tint] : white) * (found[Main] ? *found[Main] : white);
  out.params = glm::vec4(found[VatTime] ? found[VatTime]->x : 0.0f, 0.0f, 0.0f, 0.0f);
}

void MeshRenderer::Collect(RenderQueue& queue, const Camera& /*camera*/) {
  if (!mesh) return;
  const glm::mat4& model = GetTransform().LocalToWorld();
  const MaterialPropertyBlock* propertyBlock = HasPropertyBlock() ? &PropertyBlock() : nullptr;
  const int layer = SortingLayerId();
  for (const auto& shared : sharedMaterials) {
    if (!shared) continue;
    InstanceData& instance = queue.AddInstance(mesh, shared, layer, sortingOrder);
    instance.model = model;
    ResolveInstance(*shared, propertyBlock, instance);
  }
}

}  // namespace engine

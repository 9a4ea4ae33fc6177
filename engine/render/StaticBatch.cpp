/*
 * Merges the vertices of many renderers into one mesh per material and draws that instead. Build
 * creates a holder object under the root, copies vertices into its space with their final colours,
 * and disables the source renderers while remembering them. Clear reverses this from the
 * remembered list, and Build starts with it, so repeated builds do not stack up.
 */
#include "engine/render/StaticBatch.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace engine {
namespace {

constexpr const char* HolderName = "StaticBatch";

// One renderer's vertices in the holder's space, with the colours its paint slots show baked in.
void Append(const MeshRenderer& renderer, const Material& material, const glm::mat4& toHolder, Mesh& into) {
  InstanceData colours;
  MeshRenderer::ResolveInstance(material, renderer.HasPropertyBlock() ? &renderer.PropertyBlock() : nullptr, colours);
  const glm::mat3 turn = glm::mat3(toHolder);
  const glm::vec3 tint(colours.tint);
  // Loops over copies, so the source mesh, which other renderers may share, stays unchanged.
  for (MeshVertex vertex : renderer.mesh->vertices) {
    const int paint = static_cast<int>(vertex.paint + 0.5f);
    const glm::vec3 slot = paint == static_cast<int>(Paint::Main)   ? glm::vec3(colours.color)
                           : paint == static_cast<int>(Paint::Dark) ? glm::vec3(colours.dark)
                                                                    : glm::vec3(1.0f);
    vertex.color *= slot * tint;
    // The slot colour is now part of the vertex; leaving the slot set would let it be coloured a
    // second time.
    vertex.paint = static_cast<float>(Paint::Fixed);
    vertex.position = glm::vec3(toHolder * glm::vec4(vertex.position, 1.0f));
    vertex.normal = turn * vertex.normal;
    into.vertices.push_back(vertex);
  }
}

}  // namespace

void StaticBatch::Build(Object& root) {
  Clear();
  std::vector<MeshRenderer*> renderers;
  // Gathered before the holder exists, so the merged renderers cannot end up among their own
  // sources.
  root.GetComponentsInChildren<MeshRenderer>(renderers);
  Object* made = World::Create(HolderName);
  made->GetTransform().SetParent(&root.GetTransform(), false);
  holder = ObjectRef(made);
  // Going through the holder's inverse keeps vertices relative to the root, wherever the root
  // stands.
  const glm::mat4 toHolder = glm::inverse(made->GetTransform().LocalToWorld());
  std::map<std::shared_ptr<Material>, MeshRenderer*> merged;
  for (MeshRenderer* renderer : renderers) {
    // Renderers skipped here are not recorded either, so Clear will not switch on one that was off
    // beforehand.
    if (!renderer->Enabled() || !renderer->mesh) continue;
    const glm::mat4 place = toHolder * renderer->GetTransform().LocalToWorld();
    for (const auto& material : renderer->sharedMaterials) {
      if (!material) continue;
      // A reference into the map: the first use of a material finds null and fills the entry in
      // place. Materials are told apart by pointer, not by content.
      MeshRenderer*& target = merged[material];
      if (!target) {
        target = made->AddComponent<MeshRenderer>();
        target->mesh = std::make_shared<Mesh>(std::string(HolderName) + "_" + material->name);
        target->SetSharedMaterial(material);
      }
      Append(*renderer, *material, place, *target->mesh);
    }
    renderer->SetEnabled(false);
    sources.push_back({ObjectRef(&renderer->GetObject()), renderer});
  }
  // Bounds are worked out once here, after all sources have been appended.
  for (const auto& [material, target] : merged) {
    target->mesh->RecalculateBounds();
    target->mesh->MarkChanged();
  }
}

void StaticBatch::Clear() {
  for (const Source& source : sources) {
    // The object reference is checked first because the raw renderer pointer is no longer valid
    // once its object is gone.
    if (source.object.Get()) source.renderer->SetEnabled(true);
  }
  sources.clear();
  if (Object* made = holder.Get()) {
    // Gone from this frame's draws and from a Build before the end of the frame.
    made->SetActive(false);
    World::Destroy(made);
  }
  holder = ObjectRef();
}

std::vector<std::shared_ptr<Mesh>> StaticBatch::Meshes() const {
  std::vector<std::shared_ptr<Mesh>> meshes;
  if (Object* made = holder.Get()) {
    std::vector<MeshRenderer*> renderers;
    made->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* renderer : renderers) meshes.push_back(renderer->mesh);
  }
  return meshes;
}

}  // namespace engine

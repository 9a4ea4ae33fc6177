/*
 * Builds and drives the drawn children of a soldier. A skin part gets its child the first time it
 * is shown and keeps it from then on, and one shade child serves the whole body. ShowPart picks
 * the mesh, starts the animation and applies the stored colours, so Tint may be called before or
 * after it. Clear only deactivates the children, so a reused soldier shows its parts again without
 * building them anew.
 */
#include "src/battle/RoleModel.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoldierMeshes.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/GPUAnimation.h"
#include "src/resources/ResourcesService.h"

#include <memory>

namespace siege {
namespace {
constexpr const char* ConfigKey = "SoldierGPUAnimaConfig";
constexpr const char* VatShader = "LitVat";
constexpr const char* ShadeShader = "Unlit";
constexpr const char* ShadeName = "Shade";

std::shared_ptr<GPUAnimaConfig> SoldierConfig() {
  // Without the resources service the part is left with a null Config, which Play tests before it
  // starts a clip.
  if (!engine::FindService<ResourcesService>()) return nullptr;
  return engine::FindService<ResourcesService>()->GetAsset<GPUAnimaConfig>(ConfigKey,
                                                                           ToString(AssetsBundles::RoleGPUAnima));
}

// Every part of every soldier shares one material, so each part mesh is one instanced draw.
std::shared_ptr<engine::Material> SharedVatMaterial() {
  // The static holds a weak reference, so it does not keep the material alive. Once the last owner
  // lets go, lock() gives null and the next call makes a new one.
  static std::weak_ptr<engine::Material> shared;
  std::shared_ptr<engine::Material> material = shared.lock();
  if (!material) {
    material = std::make_shared<engine::Material>(VatShader, "SoldierParts");
    shared = material;
  }
  return material;
}

std::shared_ptr<engine::Material> SharedShadeMaterial() {
  static std::weak_ptr<engine::Material> shared;
  std::shared_ptr<engine::Material> material = shared.lock();
  if (!material) {
    material = std::make_shared<engine::Material>(ShadeShader, "SoldierShade");
    shared = material;
  }
  return material;
}
}  // namespace

bool RoleModel::Wanted() { return engine::RenderSystem::Attached(); }

GPUAnimation* RoleModel::Part(SkinType type) {
  auto it = parts.find(type);
  if (it != parts.end()) return it->second;
  engine::Object* child = engine::World::Create(ToString(type));
  child->GetTransform().SetParent(&GetTransform(), false);
  child->GetTransform().SetLocalScale(glm::vec3(BodyScale));
  child->GetTransform().SetLocalPosition(glm::vec3(0.0f, RoadLift, 0.0f));
  auto* renderer = child->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(SharedVatMaterial());
  auto* animation = child->AddComponent<GPUAnimation>();
  animation->Config = SoldierConfig();
  parts[type] = animation;
  return animation;
}

// Other parts stay as they were, so changing to a skin with fewer parts needs Clear first or the
// old ones remain visible.
void RoleModel::ShowPart(SkinType type, const std::string& modelId, GPUAnimaArmsType arms) {
  GPUAnimation* animation = Part(type);
  auto* renderer = animation->GetObject().GetComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshLibrary::Instance().Get(modelId);
  // A model id that yields no mesh hides the part instead of leaving its last mesh on show.
  animation->GetObject().SetActive(renderer->mesh != nullptr);
  animation->CurArmsType = arms;
  animation->Init();
  // Tint reaches only the parts that exist when it runs, so a part built later takes its colours
  // from the stored pair here.
  animation->SetMaterialColor(mainTint);
  animation->SetDarkMaterialColor(darkTint);
  ShowShade(arms);
}

void RoleModel::ShowShade(GPUAnimaArmsType arms) {
  if (!shade) {
    engine::Object* child = engine::World::Create(ShadeName);
    child->GetTransform().SetParent(&GetTransform(), false);
    child->GetTransform().SetLocalScale(glm::vec3(BodyScale));
    child->GetTransform().SetLocalPosition(glm::vec3(0.0f, RoadLift, 0.0f));
    shade = child->AddComponent<engine::MeshRenderer>();
    shade->SetSharedMaterial(SharedShadeMaterial());
  }
  // This runs for each part shown, so the arms type of the last ShowPart call decides the shade:
  // the horse's for QIBING, the foot soldier's for any other.
  const bool mounted = arms == GPUAnimaArmsType::QIBING;
  shade->mesh = engine::MeshLibrary::Instance().Get(mounted ? engine::SoldierMeshes::HorseShade
                                                            : engine::SoldierMeshes::FootShade);
  shade->GetObject().SetActive(shade->mesh != nullptr);
}

void RoleModel::Tint(const glm::vec4& main, const glm::vec4& dark) {
  mainTint = main;
  darkTint = dark;
  for (auto& [type, animation] : parts) {
    animation->SetMaterialColor(main);
    animation->SetDarkMaterialColor(dark);
  }
}

void RoleModel::Play(const std::string& clip) {
  for (auto& [type, animation] : parts) {
    // Hidden parts are skipped and the clip is not remembered, so a part shown later needs another
    // Play.
    if (animation->Config && animation->GetObject().ActiveSelf()) animation->Play(clip);
  }
}

void RoleModel::Clear() {
  for (auto& [type, animation] : parts) animation->GetObject().SetActive(false);
  if (shade) shade->GetObject().SetActive(false);
}

// The shade is not in `parts` and is not counted.
size_t RoleModel::ShownParts() const {
  size_t shown = 0;
  for (const auto& [type, animation] : parts) shown += animation->GetObject().ActiveSelf() ? 1 : 0;
  return shown;
}

}  // namespace siege

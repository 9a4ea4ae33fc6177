/*
 * Builds the soldier shown in the menu and the skin shop, dresses it and colours it. Create makes
 * the bare soldier, Place moves and scales it, and Dress swaps the model of one slot through
 * SkinServices and then lets TintOutfit repaint the whole figure. CreatePart builds the object for
 * a model and fills in a RoleSkinEntity, while Retarget binds an existing one to another soldier.
 * Dress and Retarget rely on the entity's ColorRenderer being the NoGpuColor that CreatePart
 * stored there.
 */
#include "src/shell/ShowcaseRole.h"

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SoldierMeshes.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/NoGpuColor.h"
#include "src/battle/RoleAI.h"
#include "src/battle/UniversalRoleController.h"
#include "src/player/SkinServices.h"

#include <memory>

namespace siege {
namespace {
constexpr const char* PartShader = "Lit";
// This and the next constant are indices into the configured list of menu positions.
constexpr size_t ShowcaseSlot = 1;
constexpr size_t ShopSlot = 0;

// The untinted first material every CPU-animated part shares; the second is the part's own.
std::shared_ptr<engine::Material> SharedPartMaterial() {
  // A weak pointer lets the material go with the last part that uses it; the next part made after
  // that creates it anew.
  static std::weak_ptr<engine::Material> shared;
  std::shared_ptr<engine::Material> material = shared.lock();
  if (!material) {
    material = std::make_shared<engine::Material>(PartShader, "AnimatorParts");
    shared = material;
  }
  return material;
}

RoleAI* SoldierOf(engine::Object* object) { return object ? object->GetComponent<RoleAI>() : nullptr; }

}  // namespace

glm::vec3 ShowcaseRole::Position(bool inShop) {
  if (!engine::HasService<GameConfigService>()) return glm::vec3(0.0f);
  const std::vector<glm::vec3>& places = engine::Service<GameConfigService>().GetMainRoleMeg();
  if (places.empty()) return glm::vec3(0.0f);
  // The index is cut to the last entry, so with a single configured position the menu and the shop
  // share it.
  return places[std::min(inShop ? ShopSlot : ShowcaseSlot, places.size() - 1)];
}

void ShowcaseRole::Place(engine::Object* role, bool inShop) {
  if (role == nullptr) return;
  role->GetTransform().SetPosition(Position(inShop));
  // Gives a scale of 10 in the menu and 8.8 in the shop.
  role->GetTransform().SetLocalScale(glm::vec3(ShowcaseScale * (inShop ? ShopScale : 1.0f)));
}

engine::Object* ShowcaseRole::Create() {
  engine::Object* object = engine::World::Create("ShowRole");
  auto* role = object->AddComponent<RoleAI>();
  role->InitData(false);
  role->MyRoleType = RoleType::Infantry;
  role->MyGroupType = GroupType::Zero;
  engine::Transform& t = object->GetTransform();
  t.SetPosition(Position());
  t.SetEulerAngles(glm::vec3(0.0f, FacingDegrees, 0.0f));
  t.SetLocalScale(glm::vec3(ShowcaseScale));
  return object;
}

void ShowcaseRole::Dress(engine::Object* role, SkinType slot, const std::string& modelId) {
  RoleAI* soldier = SoldierOf(role);
  if (!soldier) return;
  SkinServices& skins = engine::Service<SkinServices>();
  for (RoleSkinEntity& entity : skins.RoleSkinEntitys) {
    // The list can hold parts of other soldiers and parts not in use, so only active ones parented
    // directly to this role may be taken off.
    if (!entity.OBJ || !entity.OBJ->ActiveSelf() || entity.OBJ->GetTransform().Parent() != &role->GetTransform()) {
      continue;
    }
    auto* tint = dynamic_cast<NoGpuColor*>(entity.ColorRenderer);
    if (tint && tint->nowSkinType == slot) skins.PushRoleSkinEntity(entity);
  }
  // An empty id just clears the slot.
  if (modelId.empty()) return;
  RoleSkinEntity* entity = skins.GetRoleSkinEntity(slot, role, modelId, false);
  if (!entity) return;
  engine::Transform& part = entity->OBJ->GetTransform();
  // Parented without keeping its world placement, then reset to zero offset and no rotation (glm
  // takes w first), so the part lines up with the soldier wherever it stands.
  part.SetParent(&role->GetTransform(), false);
  part.SetLocalPosition(glm::vec3(0.0f));
  part.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  entity->OBJ->SetActive(true);
  soldier->SetModel(slot, modelId);
  // Comes after the part is parented, since TintOutfit finds the parts among the role's children.
  // The whole figure is painted again because new clothes change the colours of the other parts
  // too.
  TintOutfit(role);
  soldier->PlayIdle();
}

void ShowcaseRole::TintOutfit(engine::Object* role) {
  RoleAI* soldier = SoldierOf(role);
  if (!soldier) return;
  glm::vec4 main(0.0f);
  glm::vec4 dark(0.0f);
  bool own = false;
  for (const RoleSkinPart& part : soldier->MySkin) {
    // The clothes alone decide the colours. Without clothes, or with a model that has no colours
    // of its own, own stays false and the group's colour is used below.
    if (part.Type == SkinType::Clothes) own = engine::SoldierMeshes::OutfitColours(part.ModelID, main, dark);
  }
  for (engine::Transform* child : role->GetTransform().Children()) {
    auto* tint = child->GetObject().GetComponent<NoGpuColor>();
    if (!tint) continue;
    if (own) {
      tint->SetColors(main, dark);
    } else {
      tint->SetColor(soldier->MyGroupType);
    }
  }
}

bool ShowcaseRole::CreatePart(SkinType slot, engine::Object* soldier, const std::string& modelId,
                              RoleSkinEntity& entity) {
  std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::Instance().Get(modelId);
  // Checked before anything is created, so an unknown model leaves no stray object and the entity
  // unchanged.
  if (!mesh) return false;
  engine::Object* part = engine::World::Create(modelId);
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->sharedMaterials = {SharedPartMaterial(), std::make_shared<engine::Material>(PartShader, modelId)};
  auto* animator = part->AddComponent<engine::Animator>();
  RoleAI* role = SoldierOf(soldier);
  // A part can be made without a soldier to copy the weapon type from; it then gets a fixed
  // default, because the controller and the rig are both chosen by it.
  const GPUAnimaArmsType arms = role ? role->ArmsType : GPUAnimaArmsType::DAOBIN;
  animator->runtimeAnimatorController = UniversalRoleController::Get(arms);
  animator->Arms = UniversalRoleController::RigArms(arms);
  auto* tint = part->AddComponent<NoGpuColor>();
  tint->SetDate(slot, role);
  entity.OBJ = part;
  entity.MyAnimator = animator;
  entity.ColorRenderer = tint;
  return true;
}

void ShowcaseRole::Retarget(RoleSkinEntity& entity, SkinType slot, engine::Object* soldier) {
  // Passes the new slot and soldier to the existing tint component, so mesh and animator are kept.
  // An entity with another kind of renderer is left as it is.
  if (auto* tint = dynamic_cast<NoGpuColor*>(entity.ColorRenderer)) tint->SetDate(slot, SoldierOf(soldier));
}

}  // namespace siege

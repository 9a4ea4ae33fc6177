/*
 * Composes a still picture of a tower straight from its prefab templates, without placing a tower
 * in the world. Draw loads the build bundle if needed, looks up the side's colours, then passes
 * the bottom piece, the floors and the top piece to AddPiece at rising heights. AddPiece turns
 * each template's mesh renderers into entries of one shared part list, which MeshPortrait finally
 * draws as a sprite. A missing resource service, tower piece or colour entry throws, so no partial
 * tower is returned.
 */
#include "src/battle/TowerPortrait.h"

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/ServiceSet.h"
#include "engine/render/BannerSelector.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPortrait.h"
#include "engine/render/MeshRenderer.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BuildServices.h"
#include "src/battle/GameConfigService.h"
#include "src/resources/ResourcesService.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>
#include <vector>

namespace siege {
namespace {

// Every mesh of one piece's template, placed `height` up, in the side's colours.
void AddPiece(std::vector<engine::MeshPortraitPart>& parts, engine::Object& piece, float height, const glm::vec4& main,
              const glm::vec4& dark) {
  std::vector<engine::MeshRenderer*> renderers;
  piece.GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  const glm::mat4 lift = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, height, 0.0f));
  // Cancels the template root's own placement, so a mesh keeps only its offset within the piece
  // and the lift alone sets its height. The product below applies right to left: mesh to world,
  // world to piece, then up.
  const glm::mat4 toPiece = glm::inverse(piece.GetTransform().LocalToWorld());
  for (engine::MeshRenderer* renderer : renderers) {
    const engine::Mesh* mesh = renderer->mesh.get();
    // The banner's shape follows the side, as the battle's banner picks it.
    if (renderer->GetObject().GetComponent<engine::BannerSelector>() != nullptr) {
      mesh = engine::MeshLibrary::Instance()
                 .Get(engine::MeshLibrary::BannerName(engine::BannerSelector::NearestSide(main)))
                 .get();
    }
    parts.push_back({mesh, lift * toPiece * renderer->GetTransform().LocalToWorld(), main, dark});
  }
}

}  // namespace

std::shared_ptr<const engine::UiSprite> TowerPortrait::Draw(GroupType side, RoleType kind, int floors, glm::vec2 box) {
  auto* resources = engine::FindService<ResourcesService>();
  if (resources == nullptr) throw std::logic_error("a tower portrait needs the resource service");
  const std::string bundle = ToString(AssetsBundles::Build);
  if (!resources->IsABLoaded(bundle)) resources->LoadBundle(bundle);
  // Looks a piece up by kind and type, and throws with its name and bundle when the prefab or its
  // template is absent, so AddPiece can take a reference.
  auto piece = [&](FloorBuildType type) -> engine::Object& {
    auto prefab = resources->GetAsset<engine::PrefabAsset>(BuildServices::GetTowerName(kind, type), bundle);
    if (!prefab || prefab->Template() == nullptr) {
      throw std::runtime_error("no tower piece " + BuildServices::GetTowerName(kind, type) + " in " + bundle);
    }
    return *prefab->Template();
  };
  // The side's colours and the heights the battle stacks its pieces at, from the same tuning.
  const GameContentValueConfig& values = *engine::Service<GameConfigService>().GameContentValueConfig;
  const auto colours = values.TowerColors.find(side);
  if (colours == values.TowerColors.end()) throw std::out_of_range("no tower colours for side " + ToString(side));
  const glm::vec4 main = colours->second.StartColor;
  const glm::vec4 dark = colours->second.EndColor;
  std::vector<engine::MeshPortraitPart> parts;
  AddPiece(parts, piece(FloorBuildType::Bottom), 0.0f, main, dark);
  // With two floors, they stand at TowerBottomHeight and TowerBottomHeight + TowerFloorHeight, and
  // the top at TowerBottomHeight + 2 * TowerFloorHeight. With zero floors the loop adds nothing
  // and the top rests directly on the bottom piece.
  for (int floor = 0; floor < floors; ++floor) {
    AddPiece(parts, piece(FloorBuildType::Floor), values.TowerBottomHeight + values.TowerFloorHeight * floor, main,
             dark);
  }
  AddPiece(parts, piece(FloorBuildType::Top), values.TowerBottomHeight + values.TowerFloorHeight * floors, main, dark);
  return std::make_shared<const engine::UiSprite>(engine::MeshPortrait::Draw(parts, ViewAngles, box));
}

}  // namespace siege

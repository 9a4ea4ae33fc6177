// TowerMeshes: the tower pieces of each soldier kind and the side banners.
// Infantry towers are square keeps, cavalry towers round with a cone roof,
// pikeman towers hexagonal with pikes; "_Bottom" stands on the ground,
// "_Floor" stacks once per floor, "_Top" crowns them and carries the pole
// the side's banner hangs from.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {

class MeshLibrary;

class TowerMeshes {
public:
  // The heights the tuning's TowerBottomHeight and TowerFloorHeight should match.
  static constexpr float BottomHeight = 0.5f;
  static constexpr float FloorHeight = 0.3f;

  static void Register(MeshLibrary& library);
  // Where a banner attaches to the top piece of `kind` ("Infantry", "Cavalry", "Pikeman").
  static glm::vec3 BannerAnchor(const std::string& kind);
};

}  // namespace engine

// SoldierMeshes: the soldier parts of every skin model id (clothes, shields,
// weapons, lances, horses, mounted weapons), each vertex tagged with its
// SoldierRig bone. Clothes and horse cloths take the side's main and dark
// colour; metal, wood and skin keep their own.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

class MeshLibrary;

class SoldierMeshes {
public:
  // The ground shades under a soldier on foot and a mounted one (not skin parts).
  static constexpr const char* FootShade = "SoldierShade";
  static constexpr const char* HorseShade = "SoldierShade_Horse";

  static void Register(MeshLibrary& library);
  static const std::vector<std::string>& PartNames();
  // The own colours of outfit `model` (what its shop icon shows), for a soldier that belongs to no
  // side, as the menu's showcase; false for a model that is not an outfit.
  static bool OutfitColours(const std::string& model, glm::vec4& main, glm::vec4& dark);
};

}  // namespace engine

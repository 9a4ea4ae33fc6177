// ShowcaseRole: the main menu's showcase soldier and the skin model objects it
// wears. The soldier is a RoleAI outside the battle's soldier registry; its
// parts are CPU-animated (Animator, the universal soldier controller) and
// tinted through NoGpuColor. The player host answers the skin service with it.
#pragma once

#include "src/player/PlayerEnums.h"
#include "src/player/RoleSkinEntity.h"

#include <glm/glm.hpp>

#include <string>

namespace siege {

class ShowcaseRole {
public:
  // The soldier faces the camera of the menu and the skin shop, which look along +z.
  static constexpr float FacingDegrees = 180.0f;
  // Battle soldiers are made to be read from above the whole map; the menu's one stands close.
  static constexpr float ShowcaseScale = 10.0f;
  // The shop's camera stands closer: a little smaller there, the tallest hat stays below the shop's header.
  static constexpr float ShopScale = 0.88f;

  // A neutral infantry soldier at the tuning's showcase position, wearing nothing yet.
  static engine::Object* Create();
  // Puts `modelId` on `role` in `slot` (the slot's earlier model goes back to the pool) and plays idle.
  static void Dress(engine::Object* role, SkinType slot, const std::string& modelId);
  // Paints every part `role` wears in the colours of the outfit it has on, so the menu and the shop
  // show what an outfit looks like; a role without a known outfit keeps its side's colours.
  static void TintOutfit(engine::Object* role);
  // A CPU-animated part of model `modelId` bound to `soldier`; false when the model is unknown.
  static bool CreatePart(SkinType slot, engine::Object* soldier, const std::string& modelId, RoleSkinEntity& entity);
  static void Retarget(RoleSkinEntity& entity, SkinType slot, engine::Object* soldier);
  // Where the showcase stands: the middle of the tuning's menu positions in the menu, the first
  // one in the skin shop (whose camera always looks down the middle of the scene).
  static glm::vec3 Position(bool inShop = false);
  // Moves `role` to its place for the menu or the skin shop.
  static void Place(engine::Object* role, bool inShop);
};

}  // namespace siege

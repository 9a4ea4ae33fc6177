// ColliderPrefabs: teaches the prefab reader the collider components, so a
// prefab can carry {"type": "BoxCollider", "isTrigger": false, "center": [0, 1, 0],
// "size": [2, 2, 2]} (CapsuleCollider: radius, height, direction 0-2;
// SphereCollider: radius). Start-up calls Register once with the other asset types.
#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class ColliderPrefabs {
public:
  static void Register();

  // The makers themselves; a field of the wrong kind throws DataError naming it.
  static std::unique_ptr<Component> MakeBox(const nlohmann::json& fields, const std::string& where);
  static std::unique_ptr<Component> MakeCapsule(const nlohmann::json& fields, const std::string& where);
  static std::unique_ptr<Component> MakeSphere(const nlohmann::json& fields, const std::string& where);
};

}  // namespace engine

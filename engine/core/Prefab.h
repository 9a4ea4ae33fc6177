// Prefab: an object template described in a bundle ("prefab" entries) and the
// registry of component types a prefab may name. The template object is built
// on first use under the hidden, inactive "[Prefabs]" container; copies of it
// are made with World::Instantiate.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Builds a component from its prefab fields; throws DataError for bad fields.
using ComponentMaker =
    std::function<std::unique_ptr<Component>(const nlohmann::json& fields, const std::string& where)>;

class ComponentFactory {
public:
  static void Register(const std::string& type, ComponentMaker maker);
  static const ComponentMaker* Find(const std::string& type);
};

class PrefabAsset : public Asset {
public:
  PrefabAsset(nlohmann::json description, std::string where);

  // The template object (inactive in the hierarchy); rebuilt if the world was reset.
  Object* Template();

  // Checks the whole description without building it; throws DataError.
  void Validate() const;

  static void RegisterAssetType();

private:
  Object* Build(const nlohmann::json& node, Transform* parent, const std::string& path) const;

  nlohmann::json description;
  std::string where;  // "file:entry" for messages
  ObjectRef templateRef;
};

}  // namespace engine

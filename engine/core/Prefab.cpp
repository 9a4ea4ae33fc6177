/*
 * Turns JSON descriptions into object trees that serve as templates. The loader registered for
 * "prefab" entries reads a description, names it and runs Validate, so bad data fails at load;
 * Build runs only when Template needs the tree, and hangs it under one shared inactive container.
 * Validate and Build walk the same node layout, so a field added to one belongs in the other. Both
 * look component types up in the factory's map, so makers must be registered before prefabs load.
 */
#include "engine/core/Prefab.h"

#include "engine/core/DataError.h"
#include "engine/core/World.h"

#include <map>

namespace engine {
namespace {

// Made on the first call, so a Register that runs during static initialisation finds a constructed
// map.
std::map<std::string, ComponentMaker>& Makers() {
  static std::map<std::string, ComponentMaker> makers;
  return makers;
}

// A missing key gives the fallback, while a key that is present but wrong throws, even a null. [1,
// 2, 3] reads as 1.0, 2.0, 3.0; [1, 2] fails on its size.
glm::vec3 ReadVec3(const nlohmann::json& node, const char* key, glm::vec3 fallback, const std::string& where) {
  if (!node.contains(key)) return fallback;
  const auto& v = node[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    throw DataError(where, 0, key, "an array of three numbers");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The node's name for the paths in messages; a missing or wrong name is reported elsewhere.
std::string NodeName(const nlohmann::json& node, const std::string& fallback) {
  if (node.is_object() && node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
  return fallback;
}

// Build reads these members with a default; one of the wrong kind must fail here, as bad data.
void RequireKind(const nlohmann::json& node, const char* key, bool (nlohmann::json::*is)() const noexcept,
                 const std::string& where, const std::string& path, const char* expected) {
  // An absent key passes but a null one does not; for "layer", 2 passes and 2.0 throws.
  if (node.contains(key) && !(node[key].*is)()) throw DataError(where, 0, path + "." + key, expected);
}

Object* PrefabContainer() {
  static ObjectRef container;
  if (Object* existing = container.Get()) return existing;
  Object* created = World::Create("[Prefabs]");
  // Templates placed below are inactive in the hierarchy whatever their own active flag says.
  created->SetActive(false);
  World::SetDontDestroyOnLoad(created);
  container = ObjectRef(created);
  return created;
}

}  // namespace

void ComponentFactory::Register(const std::string& type, ComponentMaker maker) { Makers()[type] = std::move(maker); }

// The pointer stays valid as more types are registered, since map entries do not move; registering
// the same type again replaces the maker behind it.
const ComponentMaker* ComponentFactory::Find(const std::string& type) {
  auto it = Makers().find(type);
  return it == Makers().end() ? nullptr : &it->second;
}

PrefabAsset::PrefabAsset(nlohmann::json d, std::string w) : description(std::move(d)), where(std::move(w)) {}

Object* PrefabAsset::Template() {
  if (Object* existing = templateRef.Get()) return existing;
  Object* built = Build(description, &PrefabContainer()->GetTransform(), name);
  templateRef = ObjectRef(built);
  return built;
}

// Walks the tree depth first and throws at the first fault, so one call reports one problem.
// Messages carry a path such as Tank/Gun, or Tank/? for a child without a text name.
void PrefabAsset::Validate() const {
  // Checks the shape, the component types and their fields without making objects.
  std::function<void(const nlohmann::json&, const std::string&)> check = [&](const nlohmann::json& node,
                                                                             const std::string& path) {
    if (!node.is_object()) throw DataError(where, 0, path, "an object description");
    RequireKind(node, "name", &nlohmann::json::is_string, where, path, "a text");
    RequireKind(node, "layer", &nlohmann::json::is_number_integer, where, path, "a whole number");
    RequireKind(node, "tag", &nlohmann::json::is_string, where, path, "a text");
    RequireKind(node, "active", &nlohmann::json::is_boolean, where, path, "true or false");
    // Called only for the throw; the values are dropped.
    ReadVec3(node, "position", glm::vec3(0), where);
    ReadVec3(node, "euler", glm::vec3(0), where);
    ReadVec3(node, "scale", glm::vec3(1), where);
    if (node.contains("components")) {
      for (const auto& c : node["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          throw DataError(where, 0, path + ".components", "entries with a string \"type\"");
        }
        RequireKind(c, "enabled", &nlohmann::json::is_boolean, where, path + ".components", "true or false");
        const ComponentMaker* maker = ComponentFactory::Find(c["type"].get<std::string>());
        if (!maker) {
          throw DataError(where, 0, path + ".components",
                          "a known component type, got \"" + c["type"].get<std::string>() + "\"");
        }
        // Making the component checks its fields; the copy is thrown away. The makers read their
        // fields with defaults, so a field of the wrong kind surfaces as a JSON type error.
        try {
          (*maker)(c, where);
        } catch (const nlohmann::json::exception& error) {
          throw DataError(where, 0, path + ".components", std::string("fields of the right kind: ") + error.what());
        }
      }
    }
    if (node.contains("children")) {
      for (const auto& child : node["children"]) check(child, path + "/" + NodeName(child, "?"));
    }
  };
  check(description, NodeName(description, name));
}

// Creates the node, then its components, then its children by recursion. An unnamed child takes
// its path as its name: directly under a prefab whose asset name is tank it becomes tank/?.
Object* PrefabAsset::Build(const nlohmann::json& node, Transform* parent, const std::string& path) const {
  Object* object = World::Create(node.value("name", path));
  // Parented before components are attached, so under the container they join an object that is
  // already inactive in the hierarchy.
  if (parent) object->GetTransform().SetParent(parent, false);
  object->SetLayer(node.value("layer", 0));
  object->tag = node.value("tag", std::string("Untagged"));
  Transform& t = object->GetTransform();
  t.SetLocalPosition(ReadVec3(node, "position", glm::vec3(0), where));
  t.SetLocalEulerAngles(ReadVec3(node, "euler", glm::vec3(0), where));
  t.SetLocalScale(ReadVec3(node, "scale", glm::vec3(1), where));
  if (node.contains("components")) {
    for (const auto& c : node["components"]) {
      std::string type = c.value("type", std::string());
      const ComponentMaker* maker = ComponentFactory::Find(type);
      if (!maker) throw DataError(where, 0, path + ".components", "a known component type, got \"" + type + "\"");
      auto component = (*maker)(c, where);
      // A maker may return null, and then nothing is attached.
      if (component) {
        bool enabled = c.value("enabled", true);
        Component* attached = object->AddComponent(std::move(component));
        attached->SetEnabled(enabled);
      }
    }
  }
  if (node.contains("children")) {
    for (const auto& child : node["children"]) Build(child, &t, path + "/" + NodeName(child, "?"));
  }
  object->SetActive(node.value("active", true));
  return object;
}

void PrefabAsset::RegisterAssetType() {
  AssetLoaders::Register("prefab", [](const AssetEntry& entry) -> std::shared_ptr<Asset> {
    nlohmann::json description;
    if (entry.Json.contains("object")) {
      description = entry.Json["object"];
    } else if (entry.Json.contains("file")) {
      std::string text = entry.ReadFileText(entry.Json["file"].get<std::string>());
      try {
        description = nlohmann::json::parse(text);
      } catch (const nlohmann::json::parse_error& ex) {
        throw DataError(entry.FilePath(entry.Json["file"].get<std::string>()), 0, "",
                        std::string("valid JSON: ") + ex.what());
      }
    } else {
      throw DataError(entry.ManifestPath, entry.Index, entry.Key, "a prefab with \"object\" or \"file\"");
    }
    // A description that is no object is left alone for Validate to reject; indexing a null by
    // name would turn it into an object and hide the mistake.
    if (description.is_object() && !description.contains("name")) description["name"] = entry.Key;
    auto prefab = std::make_shared<PrefabAsset>(description, entry.ManifestPath + ":" + entry.Key);
    // Validate falls back to this name in its paths, so it must be set first.
    prefab->name = entry.Key;
    prefab->Validate();
    return prefab;
  });
}

}  // namespace engine

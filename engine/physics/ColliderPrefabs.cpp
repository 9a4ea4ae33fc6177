/*
 * Builds box, capsule and sphere colliders from a prefab's JSON fields. Each maker starts from a
 * default-constructed collider and passes its current values as fallbacks, so an absent key keeps
 * the class default. A value of the wrong kind throws DataError with the "Type.key" name and the
 * caller's location. Register binds the type names to the makers, so it has to run before a prefab
 * using them is read.
 */
#include "engine/physics/ColliderPrefabs.h"

#include "engine/core/DataError.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

glm::vec3 ReadVector(const nlohmann::json& fields, const char* type, const char* key, glm::vec3 fallback,
                     const std::string& where) {
  // Only a missing key falls back; a key present with null fails the check below and throws.
  if (!fields.contains(key)) return fallback;
  const auto& v = fields[key];
  // The size test must come first, since indexing a const JSON array past its end is undefined.
  // Integers count as numbers, so [2, 2, 2] passes.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    throw DataError(where, 0, std::string(type) + "." + key, "an array of three numbers");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

float ReadNumber(const nlohmann::json& fields, const char* type, const char* key, float fallback,
                 const std::string& where) {
  if (!fields.contains(key)) return fallback;
  if (!fields[key].is_number()) throw DataError(where, 0, std::string(type) + "." + key, "a number");
  return fields[key].get<float>();
}

void ReadCommon(const nlohmann::json& fields, const char* type, Collider& collider, const std::string& where) {
  if (fields.contains("isTrigger")) {
    if (!fields["isTrigger"].is_boolean()) throw DataError(where, 0, std::string(type) + ".isTrigger", "true or false");
    collider.isTrigger = fields["isTrigger"].get<bool>();
  }
  collider.center = ReadVector(fields, type, "center", collider.center, where);
}

}  // namespace

void ColliderPrefabs::Register() {
  ComponentFactory::Register("BoxCollider", MakeBox);
  ComponentFactory::Register("CapsuleCollider", MakeCapsule);
  ComponentFactory::Register("SphereCollider", MakeSphere);
}

// The unique_ptr frees the half-filled collider if a reader throws.
std::unique_ptr<Component> ColliderPrefabs::MakeBox(const nlohmann::json& fields, const std::string& where) {
  auto box = std::make_unique<BoxCollider>();
  ReadCommon(fields, "BoxCollider", *box, where);
  box->size = ReadVector(fields, "BoxCollider", "size", box->size, where);
  return box;
}

std::unique_ptr<Component> ColliderPrefabs::MakeCapsule(const nlohmann::json& fields, const std::string& where) {
  auto capsule = std::make_unique<CapsuleCollider>();
  ReadCommon(fields, "CapsuleCollider", *capsule, where);
  // The sign is not checked here; CapsuleCollider takes absolute values of radius and height when
  // it builds its shape.
  capsule->radius = ReadNumber(fields, "CapsuleCollider", "radius", capsule->radius, where);
  capsule->height = ReadNumber(fields, "CapsuleCollider", "height", capsule->height, where);
  if (fields.contains("direction")) {
    const auto& direction = fields["direction"];
    // The type test precedes get<int>, so a string gives a DataError rather than the JSON
    // library's own exception. 1.0 is refused too, being stored as a float.
    if (!direction.is_number_integer() || direction.get<int>() < 0 || direction.get<int>() > 2) {
      throw DataError(where, 0, "CapsuleCollider.direction", "0 (x), 1 (y) or 2 (z)");
    }
    capsule->direction = direction.get<int>();
  }
  return capsule;
}

std::unique_ptr<Component> ColliderPrefabs::MakeSphere(const nlohmann::json& fields, const std::string& where) {
  auto sphere = std::make_unique<SphereCollider>();
  ReadCommon(fields, "SphereCollider", *sphere, where);
  sphere->radius = ReadNumber(fields, "SphereCollider", "radius", sphere->radius, where);
  return sphere;
}

}  // namespace engine

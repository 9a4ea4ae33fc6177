// Collider: the base of the shapes the physics system knows (box, capsule,
// sphere). While enabled on an active object it is registered with its world's
// PhysicsSystem, which ray casts against it and reports its trigger contacts;
// its world-space shape is cached until the transform moves or a field changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsSystem;

class Collider : public Component {
public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  // Triggers report contacts and do not block one another.
  bool isTrigger = false;
  // In the object's local space.
  glm::vec3 center{0.0f};

  virtual ShapeKind Kind() const = 0;
  // Unique per collider (a copy gets its own), for lookups keyed by collider.
  uint64_t InstanceId() const { return instanceId; }

  const WorldShape& GetWorldShape() const;
  // A ray against this collider alone, whatever its layer; a ray starting inside does not hit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit) const;
  // Registered with the physics system: enabled, on an active object.
  bool IsRegistered() const { return system != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

protected:
  // The shape fields beyond `center`, compared with the cached ones to notice edits.
  virtual glm::vec4 ShapeParams() const = 0;
  virtual void BuildWorldShape(const glm::mat4& localToWorld, WorldShape& out) const = 0;

  // Unit axes and lengths of the matrix's basis columns, made orthonormal so that a
  // sheared frame (non-uniform parent scale under rotation) still yields a proper box.
  static void DecomposeBasis(const glm::mat4& localToWorld, glm::mat3& axes, glm::vec3& lengths);
  static void SetRoundShape(WorldShape& out, const glm::vec3& a, const glm::vec3& b, float radius);

private:
  friend class PhysicsSystem;

  void Unregister();

  // The fields every contact pass reads come first, next to `center`; the shape follows.
  mutable uint64_t cachedVersion = 0;
  mutable glm::vec3 cachedCenter{0.0f};
  mutable glm::vec4 cachedParams{0.0f};
  PhysicsSystem* system = nullptr;
  uint32_t slot = 0;
  // Paired by the physics system's contact source rather than the generic pass.
  bool pairedBySource = false;
  uint64_t instanceId;
  mutable WorldShape cache;
};

}  // namespace engine

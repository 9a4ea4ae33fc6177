/*
 * Forwards static calls to the PhysicsSystem of the current world, which is looked up again on
 * each call. Layer settings therefore belong to one world and do not follow a switch to another,
 * and even a ray cast adds the system if the world has none yet. The overlap test alone bypasses
 * the system and compares the two world shapes directly.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit) {
  return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  // The local hit is filled and dropped. Passing it selects the five-argument overload, so this
  // does not call itself.
  return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  PhysicsSystem::Get().RaycastAll(origin, direction, maxDistance, layerMask, hits);
  return hits;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsSystem::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return PhysicsSystem::Get().GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SetLayerCollisionMask(int layer, uint32_t mask) {
  PhysicsSystem::Get().SetLayerCollisionMask(layer, mask);
}

uint32_t Physics::GetLayerCollisionMask(int layer) { return PhysicsSystem::Get().GetLayerCollisionMask(layer); }

void Physics::SetLayerName(int layer, const std::string& name) { PhysicsSystem::Get().SetLayerName(layer, name); }

bool Physics::Overlaps(const Collider& a, const Collider& b) {
  return Narrowphase::Overlap(a.GetWorldShape(), b.GetWorldShape());
}

}  // namespace engine

// Physics: the static front of the current world's PhysicsSystem that game
// code calls: ray casts against layer masks, the layer-collision matrix and
// the layer names. Layer masks are bit sets, bit n standing for layer n.
#pragma once

#include "engine/physics/PhysicsTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Physics {
public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Nearest collider (enabled, on an active object, layer in the mask) that the ray enters
  // within maxDistance. The direction need not be of unit length; a zero direction, a
  // negative distance or a non-finite input hits nothing. Triggers are hit too.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = AllLayers);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = Infinity, uint32_t layerMask = AllLayers);

  // The layer-collision matrix; layer numbers outside 0-31 throw std::out_of_range.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Makes a layer meet exactly the layers of `mask`, e.g. soldiers only one another:
  // SetLayerCollisionMask(8, 1u << 8).
  static void SetLayerCollisionMask(int layer, uint32_t mask);
  static uint32_t GetLayerCollisionMask(int layer);

  static void SetLayerName(int layer, const std::string& name);

  // Whether two colliders' shapes overlap now, whatever their layers and triggers.
  static bool Overlaps(const Collider& a, const Collider& b);
};

}  // namespace engine

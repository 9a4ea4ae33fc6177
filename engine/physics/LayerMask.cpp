/*
 * Looks layer names and numbers up in the PhysicsSystem that Get() returns and combines named
 * layers into a bit mask.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsSystem::Get().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsSystem::Get().LayerName(layer); }

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"{0}\"", name);
      continue;
    }
    // Layer 3 adds the value 8; a repeated name changes nothing.
    mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine

/*
 * Ties the soldiers' walk to a world's frame: the order is fixed before the update, walked after
 * it, and written to the transforms before rendering. Each step does nothing when RoleServices
 * does not exist.
 */
#include "src/battle/RoleWalkSystem.h"

#include "engine/core/ServiceSet.h"
#include "engine/physics/PhysicsSystem.h"
#include "src/base/BattleTypes.h"
#include "src/battle/RoleServices.h"

#include <memory>

namespace siege {

// The first call for a world adds the system and registers it as contact source; later calls
// return the same one.
RoleWalkSystem& RoleWalkSystem::Get(engine::World& world) {
  if (auto* system = world.GetSystem<RoleWalkSystem>()) return *system;
  auto* system = world.AddSystem(std::make_unique<RoleWalkSystem>());
  engine::PhysicsSystem::Get(world).SetContactSource(system, BattleLayers::RoleLayer);
  return *system;
}

void RoleWalkSystem::BeforeUpdate() {
  if (engine::HasService<RoleServices>()) engine::Service<RoleServices>().Walk().BeginUpdate();
}

void RoleWalkSystem::AfterUpdate(float dt) {
  if (engine::HasService<RoleServices>()) engine::Service<RoleServices>().Walk().Advance(dt);
}

void RoleWalkSystem::BeforeRender() {
  if (engine::HasService<RoleServices>()) engine::Service<RoleServices>().Walk().SyncTransforms();
}

void RoleWalkSystem::FindContacts(engine::PhysicsSystem& system) {
  if (engine::HasService<RoleServices>()) engine::Service<RoleServices>().FindContacts(system);
}

}  // namespace siege

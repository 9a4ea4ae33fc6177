// RoleWalkSystem: hooks the soldiers' arrays into the world's frame. It walks
// them after the components' Update pass (where their own updates ran), brings
// their transforms up to date before anything draws, and is the physics
// system's contact source for the soldier layer.
#pragma once

#include "engine/core/World.h"
#include "engine/physics/ContactSource.h"

namespace siege {

class RoleWalkSystem : public engine::WorldSystem, public engine::ContactSource {
public:
  // The world's system, added (and made the physics contact source) on first use.
  static RoleWalkSystem& Get(engine::World& world);

  void BeforeUpdate() override;
  void AfterUpdate(float dt) override;
  void BeforeRender() override;
  void FindContacts(engine::PhysicsSystem& system) override;
};

}  // namespace siege

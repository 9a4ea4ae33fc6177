// TestContext: the game context of a test, benchmark or fuzz run. Each run
// starts a fresh one (FreshContext) as a new game would, which ends the one
// before it: its world first, then its services, newest first.
#pragma once

#include "engine/core/World.h"
#include "src/shell/GameContext.h"

#include <memory>

namespace siege::test {

inline std::unique_ptr<GameContext>& TestContextSlot() {
  // Made first, so the world's storage outlives a context still kept here when the process ends.
  engine::World::Current();
  static std::unique_ptr<GameContext> context;
  return context;
}

// Ends the current game, if any, and starts a new one with the shipped build settings.
inline GameContext& FreshContext() {
  std::unique_ptr<GameContext>& context = TestContextSlot();
  context.reset();
  context = std::make_unique<GameContext>();
  return *context;
}

inline void EndContext() { TestContextSlot().reset(); }

}  // namespace siege::test

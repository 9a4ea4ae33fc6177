/*
 * Closes each frame for the replay recorder first and the replay player second, skipping whichever
 * does not exist; only the recorder is given the unscaled time.
 */
#include "src/battle/ReplayFrameSystem.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/ReplayPlayer.h"
#include "src/battle/ReplayRecorder.h"

#include <memory>

namespace siege {

void ReplayFrameSystem::LateFrame(float /*dt*/, float unscaledDt) {
  if (engine::HasService<ReplayRecorder>()) engine::Service<ReplayRecorder>().FrameEnded(unscaledDt);
  if (engine::FindService<ReplayPlayer>()) engine::FindService<ReplayPlayer>()->FrameEnded();
}

ReplayFrameSystem& ReplayFrameSystem::Ensure(engine::World& world) {
  // Reusing the existing system keeps a repeated call from ending each frame twice.
  if (auto* system = world.GetSystem<ReplayFrameSystem>()) return *system;
  return *world.AddSystem(std::make_unique<ReplayFrameSystem>());
}

}  // namespace siege

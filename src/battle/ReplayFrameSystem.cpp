#include "src/battle/ReplayFrameSystem.h"

#include "src/battle/ReplayPlayer.h"
#include "src/battle/ReplayRecorder.h"

#include <memory>

namespace siege {

void ReplayFrameSystem::LateFrame(float /*dt*/, float unscaledDt) {
  if (ReplayRecorder::Exists()) ReplayRecorder::Instance().FrameEnded(unscaledDt);
  if (ReplayPlayer::Instance) ReplayPlayer::Instance->FrameEnded();
}

ReplayFrameSystem& ReplayFrameSystem::Ensure(engine::World& world) {
  if (auto* system = world.GetSystem<ReplayFrameSystem>()) return *system;
  return *world.AddSystem(std::make_unique<ReplayFrameSystem>());
}

}  // namespace siege

/*
 * Finds or creates the world's AudioSystem, whose late frame feeds unscaled time to the audio
 * device's mixer.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioSystem& AudioSystem::Of(World& world) {
  if (AudioSystem* existing = world.GetSystem<AudioSystem>()) return *existing;
  return *world.AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::LateFrame(float /*dt*/, float unscaledDt) { AudioDevice::Advance(unscaledDt); }

}  // namespace engine

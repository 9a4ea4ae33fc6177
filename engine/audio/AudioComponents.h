// AudioComponents: registers the sound components with the prefab factory
// ("AudioSource") and the clip and stream asset types. Called once at start-up.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine

/*
 * Puts the whole clock back to its starting values, which must match the initialisers in the
 * header.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = DefaultFixedDeltaTime;
  time = 0.0f;
  unscaledTime = 0.0f;
  fixedTime = 0.0f;
  realtimeSinceStartup = 0.0;
  frameCount = 0;
  fixedStepCount = 0;
  inFrame = false;
  phase = Phase::Between;
  timeScale = 1.0f;
  targetFrameRate = 60;
}

}  // namespace engine

// Time: the frame clock every component reads. The loop writes it; game code
// only reads it (timeScale excepted). deltaTime follows timeScale, the
// unscaled values and realtimeSinceStartup follow the wall clock.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  static constexpr float DefaultFixedDeltaTime = 0.02f;
  static constexpr int MaxFixedStepsPerFrame = 5;

  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = DefaultFixedDeltaTime;
  static inline float time = 0.0f;
  static inline float unscaledTime = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline double realtimeSinceStartup = 0.0;
  static inline int64_t frameCount = 0;
  static inline uint64_t fixedStepCount = 0;
  // True while World::Frame runs; routines started between frames belong to the next one.
  static inline bool inFrame = false;
  // Which part of the frame runs now, so that a recorded input can be played back at the same point.
  enum class Phase { Between, Fixed, Update, Late, Systems, End };
  static inline Phase phase = Phase::Between;
  static inline float timeScale = 1.0f;
  static inline int targetFrameRate = 60;

  static void Reset();
};

}  // namespace engine

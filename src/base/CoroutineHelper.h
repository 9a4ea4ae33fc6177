// CoroutineHelper: delayed calls. Each call starts a routine on the given host
// object, so the call is dropped when the host is deactivated or destroyed;
// CoroutineMonoHelper::Instance() is the host for callers without their own.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace siege {

class CoroutineHelper {
public:
  // Calls `action` once after `delayTime` seconds: of game time (following timeScale), or of real
  // time when ignoreTimeScale is set. Real time is checked at once and then every frame, so a zero
  // delay calls `action` straight away. Returns the started routine (0 when the host is inactive).
  static engine::RoutineId DelayToDo(engine::Object& host, float delayTime, std::function<void()> action,
                                     bool ignoreTimeScale);

  // Calls `action` after one short wait: delay 0 the next physics step, 1 the end of the current
  // frame, any other value the next frame.
  static engine::RoutineId DelayToDo(engine::Object& host, int delay, std::function<void()> action);

  // A fractional delay without the time-scale flag would silently become a whole-number wait code.
  static engine::RoutineId DelayToDo(engine::Object& host, double delay, std::function<void()> action) = delete;

  static constexpr int WaitFixedStep = 0;
  static constexpr int WaitEndOfFrame = 1;
};

}  // namespace siege

/*
 * Builds short routines that wait and then call an action once, and starts them on the host in the
 * current world. The overload in seconds chooses between an engine wait and polling the real-time
 * clock; the whole-number overload chooses one of three single waits. An empty action is allowed
 * and leaves only the wait.
 */
#include "src/base/CoroutineHelper.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <utility>

namespace siege {
namespace {

engine::Routine DelayGameTime(float delayTime, std::function<void()> action) {
  co_await engine::Seconds(delayTime);
  if (action) action();
}

engine::Routine DelayRealTime(float delayTime, std::function<void()> action) {
  const double start = engine::Time::realtimeSinceStartup;
  // With a start of 10.0 and a delay of 0.5 the action runs in the first frame at or after 10.5.
  while (engine::Time::realtimeSinceStartup - start < static_cast<double>(delayTime)) {
    co_await engine::NextFrame();
  }
  if (action) action();
}

engine::Routine DelayOneWait(int delay, std::function<void()> action) {
  if (delay == CoroutineHelper::WaitFixedStep) {
    co_await engine::NextFixedStep();
  } else if (delay == CoroutineHelper::WaitEndOfFrame) {
    co_await engine::EndOfFrame();
  } else {
    co_await engine::NextFrame();
  }
  if (action) action();
}

}  // namespace

engine::RoutineId CoroutineHelper::DelayToDo(engine::Object& host, float delayTime, std::function<void()> action,
                                             bool ignoreTimeScale) {
  engine::Routine routine =
      ignoreTimeScale ? DelayRealTime(delayTime, std::move(action)) : DelayGameTime(delayTime, std::move(action));
  return engine::World::Current().StartRoutine(host, std::move(routine));
}

engine::RoutineId CoroutineHelper::DelayToDo(engine::Object& host, int delay, std::function<void()> action) {
  return engine::World::Current().StartRoutine(host, DelayOneWait(delay, std::move(action)));
}

}  // namespace siege

#include "src/base/Clock.h"

#include <utility>

namespace siege {

Clock::Clock(float totalTime, float tickInterval, std::function<bool()> timerAction,
             std::function<void()> completeAction)
    : time(totalTime), interval(tickInterval), onTimer(std::move(timerAction)), onComplete(std::move(completeAction)) {}

bool Clock::Tick(float dt) {
  sum += dt;
  // One call per step even when the interval is shorter than the step: the rest stays in sum.
  if (sum > interval) {
    sum -= interval;
    if (onTimer) return onTimer();
  }
  return false;
}

bool Clock::StepIncrease(float dt) {
  time += dt;
  return Tick(dt);
}

bool Clock::StepDecrease(float dt) {
  time -= dt;
  bool timerEnded = Tick(dt);
  if (time <= 0.0f) {
    if (onComplete) onComplete();
    isTerminate = true;
    return true;
  }
  return timerEnded;
}

}  // namespace siege

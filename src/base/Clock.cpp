#include "src/base/Clock.h"

#include <utility>

namespace siege {

Clock::Clock(float time, float interval, std::function<bool()> onTimer, std::function<void()> onComplete)
    : time(time), interval(interval), onTimer(std::move(onTimer)), onComplete(std::move(onComplete)) {}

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

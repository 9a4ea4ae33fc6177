#include "src/base/TimerService.h"

#include "engine/core/Time.h"

#include <utility>

namespace siege {

TimerService::TimerService() {
  increaseClocks.reserve(ReservedClocks);
  decreaseClocks.reserve(ReservedClocks);
  Increase(0.0f, OneSecond, [this] {
    OneSecondIncrease.Invoke();
    return false;
  });
}

std::shared_ptr<Clock> TimerService::Increase(float time, float interval, std::function<bool()> onTimer) {
  auto clock = std::make_shared<Clock>(time, interval, std::move(onTimer), nullptr);
  increaseClocks.push_back(clock);
  return clock;
}

std::shared_ptr<Clock> TimerService::Decrease(float time, std::function<void()> onComplete, float interval,
                                              std::function<bool()> onTimer) {
  auto clock = std::make_shared<Clock>(time, interval, std::move(onTimer), std::move(onComplete));
  decreaseClocks.push_back(clock);
  return clock;
}

void TimerService::Update() {
  const float dt = engine::Time::fixedDeltaTime;
  Walk(increaseClocks, false, dt);
  Walk(decreaseClocks, true, dt);
}

void TimerService::Walk(ClockList& clocks, bool countDown, float dt) {
  // Only the clocks present when the walk starts take this step; callbacks may append more.
  size_t end = clocks.size();
  size_t i = 0;
  while (i < end) {
    // A raw pointer: a callback that adds a clock may move the list's storage, never the clock.
    Clock* clock = clocks[i].get();
    bool ended = clock->isTerminate;
    if (!ended && !clock->isPause) {
      ended = countDown ? clock->StepDecrease(dt) : clock->StepIncrease(dt);
    }
    if (ended) {
      clocks.erase(clocks.begin() + static_cast<std::ptrdiff_t>(i));
      --end;
    } else {
      ++i;
    }
  }
}

}  // namespace siege

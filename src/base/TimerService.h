// TimerService: the game's count-up and countdown clocks and the once-a-second
// event. The root object calls Update at every physics step, so every clock
// follows game time in fixed steps; nothing else advances them.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/ServiceSet.h"
#include "src/base/Clock.h"

#include <functional>
#include <memory>
#include <vector>

namespace siege {

class TimerService {
public:
  // Called once a second of game time by the built-in count-up clock. Subscribe with += and -=.
  engine::Event<> OneSecondIncrease;

  // A count-up clock starting at `time`; it ends when onTimer returns true.
  std::shared_ptr<Clock> Increase(float time, float interval, std::function<bool()> onTimer = nullptr);
  // A countdown of `time` seconds; onComplete runs when it reaches zero. onTimer returning true ends it early.
  std::shared_ptr<Clock> Decrease(float time, std::function<void()> onComplete, float interval = 1.0f,
                                  std::function<bool()> onTimer = nullptr);

  // Advances every clock by one physics step (engine::Time::fixedDeltaTime). Clocks made by a
  // callback during this call start with the next step.
  void Update();

  size_t IncreaseCount() const { return increaseClocks.size(); }
  size_t DecreaseCount() const { return decreaseClocks.size(); }

private:
  friend class engine::ServiceSet;
  TimerService();

  using ClockList = std::vector<std::shared_ptr<Clock>>;
  static constexpr size_t ReservedClocks = 64;
  static constexpr float OneSecond = 1.0f;

  void Walk(ClockList& clocks, bool countDown, float dt);

  ClockList increaseClocks;
  ClockList decreaseClocks;
};

}  // namespace siege

// Clock: one timer of the TimerService, counting up or down in physics steps.
// The service creates it and advances it; the caller keeps the shared pointer
// to pause, resume or cancel it (SetIsTerminate(true)).
#pragma once

#include <functional>

namespace siege {

class Clock {
public:
  Clock(float time, float interval, std::function<bool()> onTimer, std::function<void()> onComplete);

  void Pause() { isPause = true; }
  void Resume() { isPause = false; }

  float Time() const { return time; }
  void SetTime(float value) { time = value; }
  float Interval() const { return interval; }
  // Time gathered since the last onTimer call.
  float Sum() const { return sum; }
  bool IsPause() const { return isPause; }
  bool IsTerminate() const { return isTerminate; }
  // True cancels the clock: the service drops it at its next turn without advancing it.
  void SetIsTerminate(bool value) { isTerminate = value; }

private:
  friend class TimerService;

  // One physics step of a count-up clock; true when the clock has ended.
  bool StepIncrease(float dt);
  // One physics step of a countdown; true when the clock has ended.
  bool StepDecrease(float dt);
  // Gathers dt and calls onTimer at most once; returns what onTimer returned.
  bool Tick(float dt);

  float time;
  float interval;
  float sum = 0.0f;
  std::function<bool()> onTimer;
  std::function<void()> onComplete;
  bool isPause = false;
  bool isTerminate = false;
};

}  // namespace siege

/*
 * Drives the timer service by calling Update by hand, so each call is one step of fixedDeltaTime
 * and no real time has to pass. Increase makes clocks that count up and Decrease makes clocks that
 * count down; both return a shared clock that can still be read after the service has dropped it.
 * The service also holds a once-a-second count-up clock of its own, so an IncreaseCount of 1 means
 * that no clock of the test is left.
 */
#include "src/base/TimerService.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "support/GameTest.h"

#include <stdexcept>

namespace siege::test {
namespace {

class TimerServiceTest : public GameTest {
protected:
  TimerService& timers() { return engine::Service<TimerService>(); }

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) timers().Update();
  }

  // Steps until the countdown leaves the service; returns the number of steps (or -1 after `limit`).
  int StepsUntilDone(const std::shared_ptr<Clock>& clock, int limit = 10000) {
    // Counting starts at 1 and the check follows the step, so the result includes the step that
    // ended the clock.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (clock->IsTerminate()) return i;
    }
    return -1;
  }
};

TEST_F(TimerServiceTest, CountdownOfTwoTenthsCompletesOnTheEleventhStepInSinglePrecision) {
  // The eleven steps below hold only for this step length and its rounding.
  ASSERT_EQ(engine::Time::fixedDeltaTime, 0.02f);
  int completed = 0;
  auto clock = timers().Decrease(0.2f, [&] { ++completed; });
  // Read after the clock was added, so before - 1 means exactly this clock is gone.
  const size_t before = timers().DecreaseCount();
  Step(10);
  EXPECT_GT(clock->Time(), 0.0f) << "single-precision steps leave a remainder after ten steps";
  EXPECT_EQ(completed, 0);
  Step();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(clock->IsTerminate());
  EXPECT_EQ(timers().DecreaseCount(), before - 1);
  // Further steps must not complete the countdown a second time.
  Step(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TimerServiceTest, PausedCountdownHoldsStillAndResumesWhereItStopped) {
  int completed = 0;
  auto paused = timers().Decrease(0.3f, [&] { ++completed; });
  // The twin has the same length and runs the same three steps, so its remaining step count tells
  // how many the paused clock needs after resuming, rounding included.
  auto twin = timers().Decrease(0.3f, nullptr);
  Step(3);
  paused->Pause();
  const float heldTime = paused->Time();
  const float heldSum = paused->Sum();
  const int twinRemaining = StepsUntilDone(twin);
  Step(20);
  EXPECT_EQ(paused->Time(), heldTime);
  EXPECT_EQ(paused->Sum(), heldSum);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(paused->IsPause());

  paused->Resume();
  EXPECT_EQ(StepsUntilDone(paused), twinRemaining);
  EXPECT_EQ(completed, 1);
}

TEST_F(TimerServiceTest, OnTimerFiresAtMostOncePerStepWhenTheIntervalIsShorter) {
  int fired = 0;
  // The interval is 0.005 against a step of 0.02. Four firings would fit into each step, but only
  // one is made: ten steps gather 0.2 seconds while ten firings account for 0.05.
  auto clock = timers().Increase(0.0f, engine::Time::fixedDeltaTime / 4, [&] {
    ++fired;
    return false;
  });
  Step(10);
  EXPECT_EQ(fired, 10);
  EXPECT_GT(clock->Sum(), clock->Interval()) << "the rest of each step stays gathered";
}

TEST_F(TimerServiceTest, OnTimerWaitsUntilTheGatheredTimeExceedsTheInterval) {
  int fired = 0;
  timers().Increase(0.0f, 2 * engine::Time::fixedDeltaTime, [&] {
    ++fired;
    return false;
  });
  // Two steps gather 0.04, exactly the interval, and the comparison is strict; the third brings
  // 0.06 and fires.
  Step(2);
  EXPECT_EQ(fired, 0) << "a sum equal to the interval is not enough";
  Step();
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerServiceTest, CountUpEndsOnlyWhenOnTimerReturnsTrue) {
  int fired = 0;
  // Returns true on the third firing, which ends the clock, so its time stays at three steps
  // although ten are run.
  auto ending = timers().Increase(0.0f, 0.0f, [&] { return ++fired == 3; });
  auto endless = timers().Increase(5.0f, 0.0f);
  Step(10);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(timers().IncreaseCount(), 2u) << "the once-a-second clock and the endless one remain";
  EXPECT_FLOAT_EQ(endless->Time(), 5.0f + 10 * engine::Time::fixedDeltaTime);
  EXPECT_FLOAT_EQ(ending->Time(), 3 * engine::Time::fixedDeltaTime);
}

TEST_F(TimerServiceTest, CountdownEndsEarlyWhenOnTimerReturnsTrueWithoutCompleting) {
  int completed = 0;
  auto clock = timers().Decrease(
      1.0f, [&] { ++completed; }, 0.0f, [] { return true; });
  // The interval of 0 lets the timer callback fire on the first step, long before the second is
  // over. Ending this way skips the completion callback.
  Step();
  EXPECT_EQ(timers().DecreaseCount(), 0u);
  EXPECT_EQ(completed, 0);
  // One more step shows that the dropped clock no longer advances.
  Step();
  EXPECT_FLOAT_EQ(clock->Time(), 1.0f - engine::Time::fixedDeltaTime);
}

TEST_F(TimerServiceTest, RemovingAClockDoesNotSkipTheOneBehind) {
  const float dt = engine::Time::fixedDeltaTime;
  // In both lists a clock that ends on the first step stands directly before one that goes on.
  // Removing it during the pass must not make the loop jump over its neighbour.
  auto countUpEnding = timers().Increase(0.0f, 0.0f, [] { return true; });
  auto countUpBehind = timers().Increase(0.0f, 10.0f);
  auto countdownEnding = timers().Decrease(dt, nullptr);
  auto countdownBehind = timers().Decrease(1.0f, nullptr);
  Step();
  EXPECT_FLOAT_EQ(countUpBehind->Time(), dt);
  EXPECT_FLOAT_EQ(countdownBehind->Time(), 1.0f - dt);
  EXPECT_EQ(timers().IncreaseCount(), 2u);
  EXPECT_EQ(timers().DecreaseCount(), 1u);
}

TEST_F(TimerServiceTest, CancelledClockIsDroppedWithoutAdvancing) {
  int calls = 0;
  auto countdown = timers().Decrease(
      0.01f, [&] { ++calls; }, 0.0f,
      [&] {
        ++calls;
        return false;
      });
  auto countUp = timers().Increase(0.0f, 0.0f, [&] {
    ++calls;
    return false;
  });
  // Cancelled before any step. The countdown is shorter than one step, so a single advance would
  // have completed it and raised calls.
  countdown->SetIsTerminate(true);
  countUp->SetIsTerminate(true);
  Step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(countdown->Time(), 0.01f);
  EXPECT_EQ(countUp->Time(), 0.0f);
  EXPECT_EQ(timers().DecreaseCount(), 0u);
  EXPECT_EQ(timers().IncreaseCount(), 1u);
}

TEST_F(TimerServiceTest, OneSecondIncreaseFiresOncePerSecondUntilUnsubscribed) {
  int seconds = 0;
  engine::Delegate<void()> listener([&] { ++seconds; });
  timers().OneSecondIncrease += listener;
  const float dt = engine::Time::fixedDeltaTime;
  // Rounds to the nearest whole number, because 1 / dt in single precision could fall just under
  // 50 and be cut to 49.
  const int stepsPerSecond = static_cast<int>(1.0f / dt + 0.5f);
  int firstFire = 0;
  for (int step = 1; step <= 2 * stepsPerSecond && firstFire == 0; ++step) {
    Step();
    if (seconds == 1) firstFire = step;
  }
  // The gathered time must exceed one second, so rounding decides between step 50 and step 51.
  EXPECT_GE(firstFire, stepsPerSecond);
  EXPECT_LE(firstFire, stepsPerSecond + 1);
  Step(10 * stepsPerSecond);
  EXPECT_NEAR(seconds, 11, 1);
  // Unsubscribing takes the same delegate that was added, which is why it is kept in a variable.
  timers().OneSecondIncrease -= listener;
  const int before = seconds;
  Step(3 * stepsPerSecond);
  EXPECT_EQ(seconds, before);
}

TEST_F(TimerServiceTest, CallbackExceptionPropagatesOutOfTheStep) {
  // Reaches zero on the first step, so its completion callback throws before the clock behind it
  // is advanced.
  timers().Decrease(engine::Time::fixedDeltaTime, [] { throw std::runtime_error("timer failed"); });
  auto behind = timers().Decrease(1.0f, nullptr);
  EXPECT_THROW(Step(), std::runtime_error);
  EXPECT_EQ(behind->Time(), 1.0f) << "the step stopped at the failing clock";
}

TEST_F(TimerServiceTest, ClockMadeByACallbackStartsWithTheNextStep) {
  std::shared_ptr<Clock> chained;
  // The new clock joins the list while the service is walking it. It must keep its full 0.5 during
  // this step and lose time only from the next.
  timers().Decrease(engine::Time::fixedDeltaTime, [&] { chained = timers().Decrease(0.5f, nullptr); });
  Step();
  ASSERT_NE(chained, nullptr);
  EXPECT_EQ(chained->Time(), 0.5f);
  Step();
  EXPECT_FLOAT_EQ(chained->Time(), 0.5f - engine::Time::fixedDeltaTime);
}

TEST_F(TimerServiceTest, UpdateFollowsTheEngineFixedStep) {
  // Update uses the current step length: two steps of 0.05 give 0.1.
  engine::Time::fixedDeltaTime = 0.05f;
  auto clock = timers().Increase(0.0f, 10.0f);
  Step(2);
  EXPECT_FLOAT_EQ(clock->Time(), 0.1f);
}

}  // namespace
}  // namespace siege::test

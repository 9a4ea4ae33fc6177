/*
 * Checks delayed calls that run as routines on a host object. A float delay waits in game or real
 * time, while an int delay is a code that picks a phase of the frame. The tests start a delay,
 * step frames by hand and then look at a counter or a trace. A pending call is dropped when its
 * host is deactivated or destroyed, or when its routine is stopped by id. CoroutineMonoHelper
 * supplies a host that outlasts scene loads.
 */
#include "src/base/CoroutineHelper.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/base/CoroutineMonoHelper.h"
#include "support/GameTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace siege::test {
namespace {

constexpr float FrameDt = 1.0f / 60.0f;

class CoroutineHelperTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The host belongs to the current scene, which the scene-load test relies on when it expects
    // the object to be gone.
    host = engine::World::Create("DelayHost");
  }

  // Runs frames until `calls` becomes non-zero; returns the number of frames run (-1 after `limit`).
  int FramesUntilCalled(const int& calls, int limit = 600) {
    // The counter comes in by reference, so the increments made by the delayed call during
    // RunFrames are seen here.
    for (int frame = 1; frame <= limit; ++frame) {
      RunFrames(1, FrameDt);
      if (calls > 0) return frame;
    }
    return -1;
  }

  engine::Object* host = nullptr;
};

TEST_F(CoroutineHelperTest, TimedDelayFollowsGameOrRealTime) {
  struct Case {
    float TimeScale;
    bool IgnoreTimeScale;
    float Delay;
  };
  const Case cases[] = {
      {1.0f, false, 0.5f},
      {0.5f, false, 0.5f},
      {0.5f, true, 0.5f},
      {2.0f, true, 0.25f},
  };
  for (const Case& c : cases) {
    engine::Time::timeScale = c.TimeScale;
    int calls = 0;
    CoroutineHelper::DelayToDo(
        *host, c.Delay, [&] { ++calls; }, c.IgnoreTimeScale);
    const float secondsPerFrame = FrameDt * (c.IgnoreTimeScale ? 1.0f : c.TimeScale);
    // Half a second at scale 0.5 advances 1/120 second per frame and takes 60 frames. When the
    // scale is ignored it takes 30, whatever the scale is.
    const int expectedFrames = static_cast<int>(std::ceil(c.Delay / secondsPerFrame));
    const int frames = FramesUntilCalled(calls);
    // The call must not come early, but it may come up to two frames late.
    EXPECT_GE(frames, expectedFrames) << "scale " << c.TimeScale << " ignore " << c.IgnoreTimeScale;
    EXPECT_LE(frames, expectedFrames + 2) << "scale " << c.TimeScale << " ignore " << c.IgnoreTimeScale;
    // Half a second more of frames shows that the call is not repeated.
    RunFrames(30, FrameDt);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(CoroutineHelperTest, RealTimeDelayRunsWhileGameTimeStands) {
  // At scale 0 game time stands still, so the first delay cannot end. The real-time one needs
  // about six of the 120 frames.
  engine::Time::timeScale = 0.0f;
  int gameCalls = 0;
  int realCalls = 0;
  CoroutineHelper::DelayToDo(
      *host, 0.1f, [&] { ++gameCalls; }, false);
  CoroutineHelper::DelayToDo(
      *host, 0.1f, [&] { ++realCalls; }, true);
  RunFrames(120, FrameDt);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(CoroutineHelperTest, ZeroRealTimeDelayCallsInTheFirstFrame) {
  int calls = 0;
  CoroutineHelper::DelayToDo(
      *host, 0.0f, [&] { ++calls; }, true);
  RunFrames(1, FrameDt);
  EXPECT_EQ(calls, 1);
  RunFrames(5, FrameDt);
  EXPECT_EQ(calls, 1);
}

// Writes each phase of the frame into a shared trace and starts the delay in its first Update.
class PhaseTracer : public engine::Component {
public:
  // The trace is kept by reference, so the entries land in the test's own vector.
  PhaseTracer(std::vector<std::string>& phaseTrace, int phaseDelay) : trace(phaseTrace), delay(phaseDelay) {}

  void FixedUpdate(float) override { Write("fixed"); }
  void Update(float) override {
    Write("update");
    // Update runs on every frame, and the flag keeps the delay from being started more than once.
    if (!started) {
      started = true;
      CoroutineHelper::DelayToDo(GetObject(), delay, [this] { trace.push_back("action"); });
    }
  }
  void LateUpdate(float) override { Write("late"); }

private:
  // The frame number is part of the entry, so "update1" is the Update of the second frame.
  void Write(const char* phase) { trace.push_back(phase + std::to_string(engine::Time::frameCount)); }

  std::vector<std::string>& trace;
  int delay;
  bool started = false;
};

// The delay is passed as an int, which selects the phase codes. Code 0 calls in the next frame
// between FixedUpdate and Update, and code 1 at the end of the current frame after LateUpdate.
// Codes 2 and 7 both call in the next frame between Update and LateUpdate.
TEST_F(CoroutineHelperTest, ShortWaitCodesPickTheFramePhase) {
  struct Case {
    int Delay;
    const char* Before;  // the trace entry right before the action
    const char* After;   // and right after it
  };
  // Frames of exactly one physics step each; the delay starts in frame 0's Update.
  const Case cases[] = {
      {0, "fixed1", "update1"},
      {1, "late0", "fixed1"},
      {2, "update1", "late1"},
      {7, "update1", "late1"},
  };
  for (const Case& c : cases) {
    // Each case needs a world without the previous tracer and a frame count back at 0, or the
    // numbers in the expected entries would not match.
    engine::World::Reset();
    engine::Time::Reset();
    std::vector<std::string> trace;
    engine::World::Create("Tracer")->AddComponent<PhaseTracer>(trace, c.Delay);
    RunFrames(3, engine::Time::fixedDeltaTime);
    std::vector<std::string> around;
    // Collects the neighbours of each action, with an empty string where there is none. A call
    // that is missing or comes twice gives a list of the wrong length and fails the comparison.
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i] == "action") {
        around.push_back(i > 0 ? trace[i - 1] : "");
        around.push_back(i + 1 < trace.size() ? trace[i + 1] : "");
      }
    }
    EXPECT_EQ(around, (std::vector<std::string>{c.Before, c.After})) << "delay " << c.Delay;
  }
}

TEST_F(CoroutineHelperTest, DeactivatedOrDestroyedHostDropsTheCall) {
  engine::Object* other = engine::World::Create("OtherHost");
  int deactivatedCalls = 0;
  int destroyedCalls = 0;
  CoroutineHelper::DelayToDo(
      *host, 0.1f, [&] { ++deactivatedCalls; }, false);
  CoroutineHelper::DelayToDo(
      *other, 0.1f, [&] { ++destroyedCalls; }, true);
  // Two frames are about 0.03 second, so both delays of 0.1 second are still pending when their
  // hosts go.
  RunFrames(2, FrameDt);
  host->SetActive(false);
  engine::World::Destroy(other);
  RunFrames(2, FrameDt);
  // Making the host active again must not revive the dropped call, and the 30 frames that follow
  // would be long enough to show it.
  host->SetActive(true);
  RunFrames(30, FrameDt);
  EXPECT_EQ(deactivatedCalls, 0);
  EXPECT_EQ(destroyedCalls, 0);
}

TEST_F(CoroutineHelperTest, InactiveHostStartsNothing) {
  host->SetActive(false);
  int calls = 0;
  // An id of 0 means that no routine was started. Activating the host later does not make up for
  // it.
  EXPECT_EQ(CoroutineHelper::DelayToDo(
                *host, 0.0f, [&] { ++calls; }, true),
            0u);
  EXPECT_EQ(CoroutineHelper::DelayToDo(*host, 2, [&] { ++calls; }), 0u);
  host->SetActive(true);
  RunFrames(5, FrameDt);
  EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineHelperTest, StoppingTheReturnedRoutineCancelsTheCall) {
  int calls = 0;
  engine::RoutineId id = CoroutineHelper::DelayToDo(
      *host, 0.2f, [&] { ++calls; }, false);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(engine::World::Current().Routines().IsRunning(id));
  // The routine is stopped before any frame has run, so the count can stay at 0 only if stopping
  // removes the pending call.
  engine::World::Current().StopRoutine(id);
  RunFrames(30, FrameDt);
  EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineHelperTest, MonoHelperIsOneHostThatSurvivesSceneLoads) {
  CoroutineMonoHelper& first = CoroutineMonoHelper::Instance();
  EXPECT_EQ(&CoroutineMonoHelper::Instance(), &first);
  EXPECT_EQ(first.GetObject().name, "CoroutineMonoHelper");
  EXPECT_TRUE(first.GetObject().DontDestroyOnLoad());

  int calls = 0;
  CoroutineHelper::DelayToDo(
      first.GetObject(), 0.2f, [&] { ++calls; }, false);
  // The call is still pending when the scene changes. It needs about 12 of the 30 frames, so it
  // has to survive the load together with its host.
  engine::World::Current().LoadSceneAsync("Idle");
  RunFrames(30, FrameDt);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(&CoroutineMonoHelper::Instance(), &first);
  EXPECT_EQ(engine::World::Find("CoroutineMonoHelper"), &first.GetObject());
  EXPECT_EQ(engine::World::Find("DelayHost"), nullptr) << "the scene's own objects went with the load";
}

TEST_F(CoroutineHelperTest, MonoHelperIsMadeAgainInAFreshWorld) {
  CoroutineMonoHelper::Instance();
  // The reset removes the first helper along with its world, so Instance must notice this and make
  // a new object instead of returning the old one.
  engine::World::Reset();
  CoroutineMonoHelper& fresh = CoroutineMonoHelper::Instance();
  EXPECT_EQ(engine::World::Find("CoroutineMonoHelper"), &fresh.GetObject());
  int calls = 0;
  CoroutineHelper::DelayToDo(fresh.GetObject(), 1, [&] { ++calls; });
  // Code 1 calls at the end of the frame, so a single frame is enough.
  RunFrames(1, FrameDt);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace siege::test

/*
 * Tests the platform that runs the game without a window: fixed frame time, design-sized screen,
 * quit requests, injected input and pause notices. Creating a HeadlessPlatform changes shared
 * state in Screen and Signals, so the tests scope its lifetime where that matters. PollEvents is
 * what moves injected input into the current frame.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Signals.h"
#include "support/GameTest.h"

#include <csignal>
#include <limits>
#include <vector>

namespace siege::test {
namespace {

using engine::HeadlessPlatform;

class PauseRecorder : public engine::Component {
public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

class HeadlessPlatformTest : public GameTest {
protected:
  // The quit request is shared state that could outlast a platform, so it is cleared before the
  // next test.
  void TearDown() override {
    engine::Signals::ClearQuitRequest();
    GameTest::TearDown();
  }
};

TEST_F(HeadlessPlatformTest, EveryFrameStandsForTheFixedStep) {
  HeadlessPlatform platform;
  EXPECT_FLOAT_EQ(platform.FrameDelta(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(platform.FrameDelta(), 1.0f / 60.0f);
  platform.SetFrameStep(0.05f);
  EXPECT_FLOAT_EQ(platform.FrameDelta(), 0.05f);
  // Zero, negative, infinite and NaN steps are ignored, and the last good step of 0.05 stays in
  // force.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    platform.SetFrameStep(bad);
    EXPECT_FLOAT_EQ(platform.FrameDelta(), 0.05f) << bad;
  }
  // A constructor has no earlier step to keep, so a bad one falls back to 1/60.
  EXPECT_FLOAT_EQ(HeadlessPlatform(0.0f).FrameDelta(), 1.0f / 60.0f);
  EXPECT_FALSE(platform.HasWindow());
  EXPECT_FALSE(platform.SaveScreenshot(dataDir + "/shot.png"));
}

TEST_F(HeadlessPlatformTest, ScreenHasTheDesignSize) {
  // A different size is set first, so that 450 by 975 can only come from the constructor.
  engine::Screen::SetSize(100, 100);
  HeadlessPlatform platform;
  EXPECT_EQ(engine::Screen::Width(), 450);
  EXPECT_EQ(engine::Screen::Height(), 975);
}

TEST_F(HeadlessPlatformTest, QuitComesFromRequestOrFromTerminateSignal) {
  {
    HeadlessPlatform platform;
    EXPECT_FALSE(platform.QuitRequested());
    platform.RequestQuit();
    EXPECT_TRUE(platform.QuitRequested());
  }
  {
    HeadlessPlatform platform;
    // The request made to the first platform must not carry over to this one.
    EXPECT_FALSE(platform.QuitRequested());
    // raise returns only after the handler has run, so the flag can be read at once. Without an
    // installed handler SIGTERM would end the test process.
    std::raise(SIGTERM);
    EXPECT_TRUE(platform.QuitRequested());
  }
  EXPECT_FALSE(engine::Signals::Installed()) << "the platform puts the previous handlers back";
}

TEST_F(HeadlessPlatformTest, PollEventsAppliesWhatBotsInjected) {
  HeadlessPlatform platform;
  engine::Input::InjectTouch(1, engine::TouchPhase::Began, {100.0f, 200.0f});
  platform.PollEvents();
  RunFrames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
  // The touch was still Began after the game frame; the next poll is what makes it Stationary.
  platform.PollEvents();
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
}

TEST_F(HeadlessPlatformTest, ApplicationPauseIsBroadcastOnlyOnChange) {
  engine::Object* object = engine::World::Create("listener");
  auto* recorder = object->AddComponent<PauseRecorder>();
  HeadlessPlatform platform;
  // The platform starts unpaused, so this call changes nothing and sends no notice.
  platform.SetApplicationPaused(false);
  platform.SetApplicationPaused(true);
  platform.SetApplicationPaused(true);
  platform.SetApplicationPaused(false);
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace siege::test

// The loop's frames per drawn frame: the game advances by the same fixed
// frames whether each is drawn or only every Nth, and a screenshot step still
// reads a frame drawn for it. Runs the real game in a hidden window.
#include "support/GameTest.h"
#include "support/HiddenWindow.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/shell/GameLoop.h"

#include <cmath>
#include <fstream>

namespace siege::test {
namespace {

// The window platform, counting what the loop asks of it.
class CountingWindow : public engine::Platform {
public:
  explicit CountingWindow(engine::SdlPlatform& real) : window(real) {}

  void PollEvents() override { window.PollEvents(); }
  float FrameDelta() override {
    // A slow display: every frame took a quarter second of wall time.
    window.FrameDelta();
    return engine::SdlPlatform::MaxFrameDelta;
  }
  void Present() override {
    ++presents;
    presentedFrame = engine::Time::frameCount;
    window.Present();
  }
  bool QuitRequested() const override { return window.QuitRequested(); }
  void RequestQuit() override { window.RequestQuit(); }
  bool HasWindow() const override { return true; }
  bool SaveScreenshot(const std::string& path) override {
    // The frame the step follows must be the one last drawn.
    shotOfDrawnFrame = presentedFrame == engine::Time::frameCount;
    return window.SaveScreenshot(path);
  }

  engine::SdlPlatform& window;
  int presents = 0;
  int64_t presentedFrame = -1;
  bool shotOfDrawnFrame = false;
};

struct LoopRun {
  int code = -1;
  int steps = 0;
  int presents = 0;
  int64_t frames = 0;
  double gameTime = 0.0;
  bool shotOfDrawnFrame = false;
};

class GameLoopTest : public GameTest {
protected:
  LoopRun Play(int framesPerDraw) {
    std::string why;
    auto window = OpenHiddenWindow(why);
    if (!window) return {};
    engine::RenderSystem::AttachWindow(*window,
                                       [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
    const std::string script = dataDir + "/loop.steps";
    std::ofstream(script) << "wait-window Panel_Main 30\nwait-seconds 1.5\nscreenshot menu\nwait-seconds 0.75\n";
    LaunchOptions options;
    options.AutomationPath = script;
    options.AutomationOutput = dataDir + "/shots";
    options.FramesPerDraw = framesPerDraw;
    CountingWindow platform(*window);
    GameLoop loop(platform, options);
    LoopRun run;
    if (std::optional<int> failed = loop.Start()) {
      run.code = *failed;
      return run;
    }
    while (!loop.Step() && run.steps < 100000) ++run.steps;
    run.code = loop.Finish();
    run.presents = platform.presents;
    run.frames = engine::Time::frameCount;
    run.gameTime = engine::Time::time;
    run.shotOfDrawnFrame = platform.shotOfDrawnFrame;
    return run;
  }

  // A fresh world and services between two runs in one test.
  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(GameLoopTest, SeveralFramesPerDrawPlayTheSameFixedFramesAndDrawOnlyTheLast) {
  std::string why;
  if (!OpenHiddenWindow(why)) GTEST_SKIP() << "no GL on this machine: " << why;
  const LoopRun every = Play(1);
  ASSERT_EQ(every.code, 0);
  // One frame a step, drawn, at the display's own pace.
  EXPECT_EQ(every.presents, every.steps + 1);
  EXPECT_TRUE(every.shotOfDrawnFrame);
  EXPECT_NEAR(every.gameTime, static_cast<double>(every.frames) * engine::SdlPlatform::MaxFrameDelta, 1e-3);

  for (int framesPerDraw : {2, 7, 30}) {
    Restart();
    const LoopRun fast = Play(framesPerDraw);
    SCOPED_TRACE(framesPerDraw);
    ASSERT_EQ(fast.code, 0);
    // Each frame stands for a sixtieth of a second, however long the display took.
    EXPECT_NEAR(fast.gameTime, static_cast<double>(fast.frames) / 60.0, 1e-3);
    // The waits ran their full game time.
    EXPECT_GE(fast.gameTime, 2.25);
    // Every step ran its frames; the last of each is drawn, and one more for the screenshot.
    EXPECT_GE(fast.frames, static_cast<int64_t>(fast.steps) * framesPerDraw);
    EXPECT_LE(fast.frames, static_cast<int64_t>(fast.steps + 1) * framesPerDraw);
    EXPECT_LE(fast.presents, fast.steps + 2);
    EXPECT_LT(fast.presents, fast.frames);
    EXPECT_TRUE(fast.shotOfDrawnFrame);
  }
}

}  // namespace
}  // namespace siege::test

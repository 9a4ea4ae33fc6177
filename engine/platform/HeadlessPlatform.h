// HeadlessPlatform: the platform of tests, bots and level checks. No window
// and no sound device; every frame stands for the same fixed step and the
// loop runs as fast as the CPU allows. Bots drive it through Input's Inject
// calls, which show up in the frame after the next PollEvents.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
  static constexpr float DefaultFrameStep = 1.0f / 60.0f;

  // Sets the screen to the design size and turns SIGINT/SIGTERM into quit requests
  // (restored on destruction when this platform installed them).
  explicit HeadlessPlatform(float frameStep = DefaultFrameStep);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  void PollEvents() override;
  float FrameDelta() override { return frameStep; }
  void Present() override {}
  bool QuitRequested() const override;
  void RequestQuit() override { quitRequested = true; }
  bool HasWindow() const override { return false; }

  // Non-positive or non-finite steps are refused and the step is left as it was.
  void SetFrameStep(float seconds);
  float FrameStep() const { return frameStep; }
  // Stands in for the window going to the background and back: broadcasts
  // application pause to the world when the state changes.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused; }

private:
  float frameStep;
  bool quitRequested = false;
  bool applicationPaused = false;
  bool ownsSignals = false;
};

}  // namespace engine

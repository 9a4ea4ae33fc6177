/*
 * Runs the game loop without a window: polling only advances Input, and a quit comes from
 * RequestQuit() or a signal.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Signals.h"

#include <cmath>

namespace engine {

// The default goes in first, so a refused step still leaves a valid one.
HeadlessPlatform::HeadlessPlatform(float step) : frameStep(DefaultFrameStep) {
  SetFrameStep(step);
  Screen::SetSize(Screen::DesignWidth, Screen::DesignHeight);
  ownsSignals = Signals::Install();
}

HeadlessPlatform::~HeadlessPlatform() {
  if (ownsSignals) Signals::Restore();
}

void HeadlessPlatform::PollEvents() { Input::BeginFrame(); }

bool HeadlessPlatform::QuitRequested() const { return quitRequested || Signals::QuitRequested(); }

void HeadlessPlatform::SetFrameStep(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) frameStep = seconds;
}

void HeadlessPlatform::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused) return;
  // Stored before the broadcast, so listeners asking ApplicationPaused() see the new state.
  applicationPaused = paused;
  World::Current().BroadcastApplicationPause(paused);
}

}  // namespace engine

#include "engine/platform/Screen.h"

#include "engine/core/ServiceSet.h"

namespace engine {
namespace {

// Lives in the registry so that each test starts from the defaults.
struct ScreenState {
  int width = Screen::DesignWidth;
  int height = Screen::DesignHeight;
  int sleepTimeout = Screen::SystemSetting;
};

ScreenState& State() { return engine::Service<ScreenState>(); }

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
  ScreenState& state = State();
  state.width = width > 0 ? width : 0;
  state.height = height > 0 ? height : 0;
}

int Screen::SleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

}  // namespace engine

// Screen: the size of the game area in pixels and the display wishes the
// game states at start-up. The platform writes the size (the letterboxed
// area of the window, or the design size headless); game code reads it.
#pragma once

namespace engine {

class Screen {
public:
  // The portrait design size; the window opens at it and keeps its aspect.
  static constexpr int DesignWidth = 450;
  static constexpr int DesignHeight = 975;
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  static int Width();
  static int Height();
  static void SetSize(int width, int height);

  // NeverSleep keeps the display awake; the window platform applies it.
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);
};

}  // namespace engine

// Platform: what the loop needs from the machine. The window platform (SDL,
// GL, real time) and the headless platform (no window, a fixed frame step,
// as fast as the CPU allows) both implement it; the game cannot tell them
// apart except through HasWindow().
#pragma once

#include <string>

namespace engine {

class Platform {
public:
  virtual ~Platform() = default;

  // Pumps window and input events into Input and reports pause/quit through the World.
  virtual void PollEvents() = 0;
  // Seconds of wall time this frame stands for (fixed when headless).
  virtual float FrameDelta() = 0;
  // Draws the frame (if any) and paces to the target frame rate (window only).
  virtual void Present() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;
  virtual bool HasWindow() const = 0;
  // Writes the last presented frame as PNG; false when there is nothing to capture.
  virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
};

}  // namespace engine

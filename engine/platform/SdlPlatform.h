// SdlPlatform: the window platform. It opens the portrait, resizable game
// window with a GL context (3.3 core, else GLES 3.0; offscreen when there is
// no display), letterboxes the design aspect, feeds mouse, fingers and keys
// into Input, turns minimise and focus changes into application pause, and
// presents each frame through the renderer's callback. The app creates one
// and drives it from the loop; F11 toggles full screen, F12 saves a screenshot.
#pragma once

#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct SdlPlatformOptions {
  std::string Title = "Siegeline";
  int Width = Screen::DesignWidth;
  int Height = Screen::DesignHeight;
  bool VSync = true;
  // Opened but not shown; for tests and captures on a desktop.
  bool Hidden = false;
};

enum class GlApi { Core33, Es30 };

class SdlPlatform : public Platform {
public:
  // Receives the game area in GL window coordinates (origin bottom-left), ready for glViewport.
  using RenderCallback = std::function<void(int viewportX, int viewportY, int width, int height)>;

  static constexpr float MaxFrameDelta = 0.25f;

  // Whether a real display (X11 or Wayland, not the offscreen driver) can be opened.
  static bool DisplayAvailable();

  // Throws std::runtime_error when no video driver, window or GL context can be had.
  explicit SdlPlatform(const SdlPlatformOptions& options = SdlPlatformOptions());
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void PollEvents() override;
  // Real time since the previous call, at most MaxFrameDelta.
  float FrameDelta() override;
  void Present() override;
  bool QuitRequested() const override;
  void RequestQuit() override;
  bool HasWindow() const override { return true; }
  // Draws the current frame again (clear and render callback) and writes the game
  // area as PNG; false when minimised or when reading or writing fails.
  bool SaveScreenshot(const std::string& path) override;

  void SetRenderCallback(RenderCallback callback);
  // Samples per pixel the game area was last drawn with (0: not multisampled).
  int SceneSamples() const;
  void SetClearColor(float red, float green, float blue);
  // The game area inside the drawable area, origin top-left.
  ViewportRect Viewport() const;
  void SetFullscreen(bool fullscreen);
  bool ApplicationPaused() const;
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  // Where F12 writes; <data-dir>/screenshots unless set.
  void SetScreenshotDirectory(std::string directory);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine

/*
 * Runs the game in an SDL window with a GL context. PollEvents turns SDL events into Input calls
 * and pause or quit state, then starts the input frame; FrameDelta measures the time since its
 * last call; Present draws, takes a requested screenshot, swaps and paces. The state lives in
 * Impl, whose viewport is the shared link: drawing, pointer positions, screenshots and the Screen
 * size all derive from it. Window size, drawable size and viewport are therefore refreshed
 * together in UpdateViewport.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/MultisampleTarget.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Signals.h"

#include <SDL.h>
#include "engine/platform/Gl.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Small enough to fit any desktop, large enough that the letterbox never collapses.
constexpr int MinimumWindowWidth = 150;
constexpr int MinimumWindowHeight = 325;

// Keys without an entry give nullopt and never reach Input. The back key of a mobile device counts
// as Escape, and the keypad's Enter as Return.
std::optional<Key> MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

std::optional<MouseButton> MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

// A null name means that no video driver is running, which counts as having no real display.
bool IsVirtualDriver(const char* driver) {
  return driver == nullptr || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

// SDL would otherwise put its own SIGINT/SIGTERM handlers over those of Signals.
void SetProcessHints() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without this, SDL would also report a finger as a mouse, and one tap would reach Input twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// Starts video, falling back to offscreen rendering when there is no display. On return exactly
// one start is outstanding, which ~Impl balances; on failure it throws.
void InitVideo() {
  SetProcessHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
  // Copied at once, because later SDL calls may replace the error text.
  const std::string firstError = SDL_GetError();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // A driver named in the environment is a deliberate choice, so its failure is reported rather
  // than replaced by offscreen rendering.
  if (chosen == nullptr || *chosen == '\0') {
    Log::Warning("no display ({0}); rendering offscreen", firstError);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint is dropped whether or not the start worked, so that it does not steer a later start
    // of the video subsystem.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) return;
  }
  throw std::runtime_error(std::string("cannot start the video subsystem: ") + SDL_GetError());
}

// SDL reads these when it creates the window and the context, so they must be set before both. The
// reset clears what an earlier candidate left behind.
void SetContextAttributes(GlApi api) {
  SDL_GL_ResetAttributes();
  if (api == GlApi::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

std::string TimestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

// Holds the window, its context and all state between frames. The members start out empty, so an
// Impl whose set-up stopped halfway can still be destroyed.
struct SdlPlatform::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  RenderCallback render;
  // Its destructor frees no GL objects, so ~Impl has to call Release while the context is current.
  MultisampleTarget multisample;
  float clear[3] = {0.118f, 0.161f, 0.231f};
  ViewportRect viewport;
  int drawableWidth = 0;
  int drawableHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  // This counter belongs to FrameDelta and the next one to PaceFrame. They are separate because
  // pacing stores planned times, not measured ones.
  Uint64 lastFrameCounter = 0;
  Uint64 lastPresentCounter = 0;
  bool quitRequested = false;
  bool minimized = false;
  bool focused = true;
  bool paused = false;
  bool fullscreen = false;
  bool screenshotPending = false;
  bool ownsSignals = false;
  bool videoStarted = false;
  int appliedSleepTimeout = Screen::SystemSetting;
  std::string screenshotDirectory;

  // Takes things down in reverse order of need: GL objects need the context, the context needs the
  // window, and the window needs the video subsystem. Each step checks that its part was made,
  // since this also runs when the SdlPlatform constructor throws.
  ~Impl() {
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      multisample.Release();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (ownsSignals) Signals::Restore();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Tries one GL flavour. On failure both window and context are null again, so Create can call it
  // with the next candidate.
  bool TryCreate(const SdlPlatformOptions& options, GlApi candidate) {
    SetContextAttributes(candidate);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.Width, 1), std::max(options.Height, 1), flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
      // The window's pixel format may be tied to the failed attributes; start over.
      SDL_DestroyWindow(window);
      window = nullptr;
      return false;
    }
    return true;
  }

  void Create(const SdlPlatformOptions& options) {
#ifdef __EMSCRIPTEN__
    // The browser offers WebGL 2, which is OpenGL ES 3.0; a desktop context is never there.
    if (!TryCreate(options, GlApi::Es30)) {
      throw std::runtime_error(std::string("cannot create a WebGL 2 context: ") + SDL_GetError());
    }
#else
    // Desktop GL is tried first and ES 3.0 second; only when both fail does construction fail.
    if (!TryCreate(options, GlApi::Core33)) {
      Log::Warning("no OpenGL 3.3 core context ({0}); trying OpenGL ES 3.0", SDL_GetError());
      if (!TryCreate(options, GlApi::Es30)) {
        throw std::runtime_error(std::string("cannot create the window and its GL context: ") + SDL_GetError());
      }
    }
#endif
    SDL_SetWindowMinimumSize(window, MinimumWindowWidth, MinimumWindowHeight);
#ifndef __EMSCRIPTEN__
    // A refused swap interval is not an error: PaceFrame limits the rate with or without vsync.
    if (SDL_GL_SetSwapInterval(options.VSync ? 1 : 0) != 0 && options.VSync) {
      Log::Info("vsync unavailable ({0}); pacing to the target frame rate", SDL_GetError());
    }
#endif
    Log::Info("window on {0}: {1} ({2})", SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    UpdateViewport();
    // Timing starts here, so the time spent creating the window does not count towards the first
    // frame.
    lastFrameCounter = SDL_GetPerformanceCounter();
    lastPresentCounter = lastFrameCounter;
  }

  // Must run after each change of size. The window size is in the units of mouse events and the
  // drawable size in pixels; the two can differ on high-density displays.
  void UpdateViewport() {
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    viewport = Letterbox::Fit(drawableWidth, drawableHeight, Screen::DesignWidth, Screen::DesignHeight);
    // An empty viewport, as from a zero-sized drawable, leaves the last usable size in Screen.
    if (!viewport.Empty()) Screen::SetSize(viewport.Width, viewport.Height);
  }

  glm::vec2 ToGameArea(float windowX, float windowY) const {
    return Letterbox::WindowToViewport(viewport, {static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                                       {static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)},
                                       {windowX, windowY});
  }

  // Derives the pause from the two flags and acts only when the result changes. Losing focus and
  // then being minimised broadcasts one pause; the game resumes only when the window is both
  // visible and focused.
  void UpdatePause() {
    const bool nowPaused = minimized || !focused;
    if (nowPaused == paused) return;
    paused = nowPaused;
    // Fingers and keys held while the window goes away never report their release.
    if (paused) Input::CancelAll();
    // CancelAll goes first, so the releases are already posted when the game hears of the pause.
    // They take effect at the next BeginFrame.
    World::Current().BroadcastApplicationPause(paused);
  }

  void OnWindowEvent(const SDL_WindowEvent& event) {
    // Events of other windows must not pause, resize or close this one.
    if (event.windowID != SDL_GetWindowID(window)) return;
    switch (event.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
      case SDL_WINDOWEVENT_CLOSE: quitRequested = true; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED: UpdateViewport(); break;
      default: break;
    }
    // Called after every event kind; it does nothing unless a flag changed the outcome.
    UpdatePause();
  }

  void OnKey(const SDL_KeyboardEvent& event) {
    // Auto-repeat is dropped, so a held key gives a single press until it is released.
    if (event.repeat) return;
    const std::optional<Key> key = MapKey(event.keysym.sym);
    if (!key) return;
    const bool pressed = event.type == SDL_KEYDOWN;
    // F11 and F12 are passed on as well, so the game sees them in addition to what happens below.
    Input::InjectKey(*key, pressed);
    if (!pressed) return;
    if (*key == Key::F11) SetFullscreen(!fullscreen);
    if (*key == Key::F12) screenshotPending = true;
  }

  void OnFinger(const SDL_TouchFingerEvent& event) {
    // Fingers SDL made up from the mouse arrive as mouse events too.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window. With a 960-wide window, a 1920-wide
    // drawable and the viewport at X 711, x = 0.5 becomes 480, then 960, then 249: the middle of
    // the 498-pixel game area.
    const glm::vec2 position =
        ToGameArea(event.x * static_cast<float>(windowWidth), event.y * static_cast<float>(windowHeight));
    TouchPhase phase = TouchPhase::Moved;
    if (event.type == SDL_FINGERDOWN) phase = TouchPhase::Began;
    if (event.type == SDL_FINGERUP) phase = TouchPhase::Ended;
    Input::InjectTouch(static_cast<int64_t>(event.fingerId), phase, position);
  }

  void Dispatch(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: quitRequested = true; break;
      case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
      // Going to the background shares the flag used for minimising, so drawing stops as well as
      // the game.
      case SDL_APP_WILLENTERBACKGROUND:
        minimized = true;
        UpdatePause();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        minimized = false;
        UpdatePause();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: OnKey(event.key); break;
      case SDL_MOUSEMOTION:
        // Skips mouse events that SDL derived from a touch; the finger itself arrives through
        // OnFinger.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          Input::InjectMouseMove(ToGameArea(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
          // Buttons other than left, right and middle are dropped here.
          if (std::optional<MouseButton> button = MapButton(event.button.button)) {
            Input::InjectMouse(*button, event.type == SDL_MOUSEBUTTONDOWN,
                               ToGameArea(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
          }
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: OnFinger(event.tfinger); break;
      default: break;
    }
  }

  // Compares the game's wish with the one applied last, so SDL is called only on a change. Any
  // value other than NeverSleep lets the screen saver run.
  void ApplyScreenWishes() {
    const int wanted = Screen::SleepTimeout();
    if (wanted == appliedSleepTimeout) return;
    appliedSleepTimeout = wanted;
    if (wanted == Screen::NeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }

  void SetFullscreen(bool wanted) {
    if (SDL_SetWindowFullscreen(window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning("cannot switch full screen {0}: {1}", wanted ? "on" : "off", SDL_GetError());
      return;
    }
    // Recorded only after success, so the next F11 toggles from the real state. The viewport is
    // refreshed at once, without waiting for a size event.
    fullscreen = wanted;
    UpdateViewport();
  }

  // Paints the bars black and the game area in the clear colour, then lets the callback draw,
  // through the multisampled frame if there is one and otherwise straight onto the window. It does
  // not swap, so the caller can still read the back buffer.
  void DrawFrame() {
    // GL counts rows from the bottom. A 1000x3000 drawable gives a 1000x2167 viewport at Y 416, so
    // glY is 3000 - 416 - 2167 = 417; the odd pixel goes to the lower bar.
    const int glY = viewport.GlY(drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A clear obeys the scissor test, so one left enabled would keep the black from reaching the
    // whole window.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // glViewport does not limit a clear; only the scissor keeps this colour off the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.X, glY, viewport.Width, viewport.Height);
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor would also cut the multisampled frame, which starts at 0. With the viewport at X
    // 711 and 498 pixels wide, the clear below would touch nothing.
    glDisable(GL_SCISSOR_TEST);
    if (multisample.Begin(viewport.Width, viewport.Height)) {
      // The multisampled frame holds the game area alone, so drawing starts at (0, 0); Resolve
      // then moves it to its place in the window.
      glViewport(0, 0, viewport.Width, viewport.Height);
      glClearColor(clear[0], clear[1], clear[2], 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      if (render) render(0, 0, viewport.Width, viewport.Height);
      multisample.Resolve(viewport.X, glY);
      // Leaves the GL viewport as the direct path below leaves it.
      glViewport(viewport.X, glY, viewport.Width, viewport.Height);
      return;
    }
    glViewport(viewport.X, glY, viewport.Width, viewport.Height);
    if (render) render(viewport.X, glY, viewport.Width, viewport.Height);
  }

  bool Drawable() const { return !minimized && !viewport.Empty(); }

  // Reads the game area, without the bars, from the back buffer. It must run after DrawFrame and
  // before the swap, since a swap leaves the back buffer's contents undefined.
  bool CaptureBackBuffer(const std::string& path) {
    const int width = viewport.Width;
    const int height = viewport.Height;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Errors left by earlier calls are emptied first, so the check below speaks only for this
    // read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows come without padding, which the stride used below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport.X, viewport.GlY(drawableHeight), width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
      Log::Error("cannot read the frame for {0}: GL error 0x{1:x}", path, error);
      return false;
    }
    // GL rows run bottom to top; the alpha of the back buffer is not the image's.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
      uint8_t* top = pixels.data() + static_cast<size_t>(y) * stride;
      uint8_t* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
      std::copy(top, top + stride, row.data());
      std::copy(bottom, bottom + stride, top);
      std::copy(row.data(), row.data() + stride, bottom);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return PngWriter::Write(path, width, height, pixels);
  }

  void SaveRequestedScreenshot() {
    // Without a directory set by the owner, files go to "screenshots" in the data folder. If the
    // directory cannot be made, nothing is captured.
    std::string directory = screenshotDirectory;
    if (directory.empty()) directory = (std::filesystem::path(AppPaths::PersistentDataDir()) / "screenshots").string();
    if (!FileSystem::EnsureDirectory(directory)) return;
    const std::string path = (std::filesystem::path(directory) / ("siegeline-" + TimestampNow() + ".png")).string();
    if (CaptureBackBuffer(path)) Log::Info("screenshot saved to {0}", path);
  }

  // Frames follow a schedule of whole periods, so the millisecond rounding of the sleep never
  // adds up; a frame that ran more than a period late starts the schedule again.
#ifdef __EMSCRIPTEN__
  // A hidden page gets no more animation frames, so an event queued for the next frame would
  // only be seen when the player comes back, or never when the tab is closed: the pause (which
  // writes the save) is handled the moment SDL reports it.
  static int HandlePageHiddenAtOnce(void* self, SDL_Event* event) {
    // The pointer is the Impl registered in the SdlPlatform constructor. The window events handled
    // here can also come up in PollEvents later; by then the flags already match, so UpdatePause
    // does not broadcast a second time.
    auto* platform = static_cast<Impl*>(self);
    if (event->type == SDL_APP_TERMINATING) {
      platform->minimized = true;
      platform->UpdatePause();
    } else if (event->type == SDL_WINDOWEVENT &&
               (event->window.event == SDL_WINDOWEVENT_HIDDEN || event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
      platform->OnWindowEvent(event->window);
    }
    return 1;
  }
#endif

  void PaceFrame() {
#ifdef __EMSCRIPTEN__
    // The browser paces frames itself (animation frames); a wait here would only block the page.
    lastPresentCounter = SDL_GetPerformanceCounter();
#else
    const int target = Time::targetFrameRate;
    // A target of zero or less means no limit. The counter still moves on, so that pacing switched
    // on later starts from a recent time.
    if (target <= 0) {
      lastPresentCounter = SDL_GetPerformanceCounter();
      return;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(target);
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 deadline = lastPresentCounter + period;
    // A frame less than one period late keeps its old deadline, so it does not wait and the next
    // one gets a shorter wait to catch up. Beyond that, the schedule restarts from now instead of
    // rushing through the missed frames.
    if (lastPresentCounter == 0 || now > deadline + period) deadline = now;
    while (now < deadline) {
      // With 1000000000 ticks a second, 5400000 remaining ticks make 5 ms, so the thread sleeps
      // for 4. Below 2 ms the delay is 0 and the loop polls the counter until the deadline.
      const Uint64 remainingMs = (deadline - now) * 1000 / frequency;
      // The last millisecond is waited out here: a sleep may overshoot it by a whole tick.
      SDL_Delay(remainingMs > 1 ? static_cast<Uint32>(remainingMs - 1) : 0);
      now = SDL_GetPerformanceCounter();
    }
    // Stores the planned time rather than now, so a late wake-up is not carried into the next
    // deadline.
    lastPresentCounter = deadline;
#endif
  }
};

// Tells whether a real display can be used. The environment is checked first, which avoids
// starting video when neither variable is set; then a trial start shows which driver SDL picks, as
// it may still be a virtual one.
bool SdlPlatform::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) return false;
  SetProcessHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // The driver name has to be read before the subsystem is shut down again.
  const bool real = !IsVirtualDriver(SDL_GetCurrentVideoDriver());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options) : impl(std::make_unique<Impl>()) {
  InitVideo();
  // Set only after InitVideo returned, so that a failed start is not matched by a shutdown in
  // ~Impl.
  impl->videoStarted = true;
  impl->Create(options);
  // Comes after the window, so a failed creation leaves the signal handlers untouched. ~Impl
  // restores them only if this returned true.
  impl->ownsSignals = Signals::Install();
#ifdef __EMSCRIPTEN__
  SDL_AddEventWatch(&Impl::HandlePageHiddenAtOnce, impl.get());
#endif
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl->Dispatch(event);
  // Runs once per poll, so a wish stated by the game during a frame reaches SDL at the next poll.
  impl->ApplyScreenWishes();
  // Written on every poll, not only on a resize, because the state behind Screen is a service that
  // starts at the design size when it is made anew.
  if (!impl->viewport.Empty()) Screen::SetSize(impl->viewport.Width, impl->viewport.Height);
  // Must come last: it applies what the loop above posted, including the releases from a pause, to
  // the frame that is about to run.
  Input::BeginFrame();
}

// Each call restarts the measurement, so it should be called once per frame. After a long stall
// the result is cut to MaxFrameDelta and the rest of the time is dropped, not carried over.
float SdlPlatform::FrameDelta() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double seconds = static_cast<double>(now - impl->lastFrameCounter) / SDL_GetPerformanceFrequency();
  impl->lastFrameCounter = now;
  return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(MaxFrameDelta)));
}

void SdlPlatform::Present() {
  if (impl->Drawable()) {
    impl->DrawFrame();
    // Taken between drawing and swapping, while the back buffer still holds this frame.
    if (impl->screenshotPending) impl->SaveRequestedScreenshot();
    SDL_GL_SwapWindow(impl->window);
  }
  // Cleared even when nothing was drawn, so an F12 pressed while the window is minimised does not
  // take a picture later.
  impl->screenshotPending = false;
  // Pacing also runs without drawing; otherwise the loop would spin at full speed while minimised.
  impl->PaceFrame();
}

// A quit can come from the window, from RequestQuit or from a process signal. Nothing here resets
// quitRequested once it is set.
bool SdlPlatform::QuitRequested() const { return impl->quitRequested || Signals::QuitRequested(); }
void SdlPlatform::RequestQuit() { impl->quitRequested = true; }

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  if (!impl->Drawable()) {
    Log::Warning("no screenshot for {0}: the window shows nothing", path);
    return false;
  }
  // The frame is drawn again because the last one was swapped away. The render callback therefore
  // runs once more, and the result is not shown.
  impl->DrawFrame();
  return impl->CaptureBackBuffer(path);
}

int SdlPlatform::SceneSamples() const { return impl->multisample.Samples(); }

// The callback must draw into the rectangle it is given: it starts at (0, 0) in the multisampled
// frame but at the viewport's corner when drawing directly. An empty callback leaves just the
// clear colour.
void SdlPlatform::SetRenderCallback(RenderCallback callback) { impl->render = std::move(callback); }

// Takes effect at the next DrawFrame and colours the game area only; the bars stay black.
void SdlPlatform::SetClearColor(float red, float green, float blue) {
  impl->clear[0] = red;
  impl->clear[1] = green;
  impl->clear[2] = blue;
}

ViewportRect SdlPlatform::Viewport() const { return impl->viewport; }
void SdlPlatform::SetFullscreen(bool fullscreen) { impl->SetFullscreen(fullscreen); }
bool SdlPlatform::ApplicationPaused() const { return impl->paused; }

void SdlPlatform::SetScreenshotDirectory(std::string directory) { impl->screenshotDirectory = std::move(directory); }

}  // namespace engine

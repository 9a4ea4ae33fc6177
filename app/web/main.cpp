// siegeline in the browser: the same game as app/main.cpp on the window
// platform, with the page's animation frames as the loop. The page (pre.js)
// has mounted the stored data folder and packed the game's data at /data
// before this runs; arguments come from the page's address (see index.html).
#include "engine/core/AppPaths.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/GameContext.h"
#include "src/shell/GameLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <memory>

namespace {

// Where pre.js mounts the page's IndexedDB and where the packed data lands.
constexpr const char* StoredDataDir = "/siegeline";
constexpr const char* PackedAssetsDir = "/data";

struct WebRun {
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<siege::GameLoop> loop;
};

// The page learns how the run ended (the browser test reads it; a player never sees it end).
// clang-format off
EM_JS(void, siegeline_report_exit, (int code), {
  Module.siegelineExitCode = code;
  if (Module.onSiegelineExit) Module.onSiegelineExit(code);
});
// clang-format on

void Frame(void* argument) {
  auto* run = static_cast<WebRun*>(argument);
  if (!run->loop->Step()) return;
  emscripten_cancel_main_loop();
  const int code = run->loop->Finish();
  engine::Log::Info("the game ended with code {0}", code);
  siegeline_report_exit(code);
}

// The canvas fills the page; the window starts at its CSS size and SDL follows its resizes.
void CanvasSize(int& width, int& height) {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
      cssWidth < 1.0 || cssHeight < 1.0) {
    return;
  }
  width = static_cast<int>(std::lround(cssWidth));
  height = static_cast<int>(std::lround(cssHeight));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Siegeline in the browser"};
  siege::LaunchOptions options;
  std::string logLevel = "info";
  uint64_t seed = 0;
  app.add_option("--automation", options.AutomationPath, "Drive the game with a step script");
  app.add_option("--automation-out", options.AutomationOutput, "Where the script's screenshots go");
  app.add_option("--settings", options.SettingsPath, "Build settings file to use instead of the shipped one");
  auto* seedOption = app.add_option("--seed", seed, "Seed for all gameplay randomness");
  app.add_option("--log-level", logLevel, "debug, info, warning, error or off");
  app.add_option("--frames-per-draw", options.FramesPerDraw, "Game frames of 1/60 s per drawn frame (browser tests)")
      ->check(CLI::Range(1, 240));
  CLI11_PARSE(app, argc, argv);
  try {
    engine::Log::SetLevel(engine::Log::ParseLevel(logLevel));
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  if (seedOption->count() > 0) options.Seed = seed;
  engine::AppPaths::SetAssetsDir(PackedAssetsDir);
  engine::AppPaths::SetPersistentDataDir(StoredDataDir);
  engine::Log::Info("data from {0}, stored data in {1}", PackedAssetsDir, StoredDataDir);

  // The page's one game context, alive as long as the page: the main loop below never returns to
  // this frame. Every reader shares its settings record, chosen and read before the game starts.
  auto* context = new siege::GameContext(options.SettingsPath);
  try {
    context->Settings();
  } catch (const engine::DataError& error) {
    engine::Log::Error("build settings: {0}", error.what());
    siegeline_report_exit(2);
    return 2;
  }

  // Lives for the whole page: the main loop below never returns to this frame.
  auto* run = new WebRun();
  try {
    engine::SdlPlatformOptions windowOptions;
    CanvasSize(windowOptions.Width, windowOptions.Height);
    run->platform = std::make_unique<engine::SdlPlatform>(windowOptions);
  } catch (const std::runtime_error& error) {
    engine::Log::Error("the game cannot draw in this browser: {0}", error.what());
    siegeline_report_exit(2);
    return 2;
  }
  engine::RenderSystem::AttachWindow(*run->platform,
                                     [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
  run->loop = std::make_unique<siege::GameLoop>(*run->platform, options);
  if (std::optional<int> failed = run->loop->Start()) {
    siegeline_report_exit(*failed);
    return *failed;
  }
  emscripten_set_main_loop_arg(Frame, run, 0, true);
  return 0;
}

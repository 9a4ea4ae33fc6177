// siegeline: parses the platform flags, picks the window or the headless
// platform and hands over to the game.
#include "engine/audio/AudioDevice.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/Signals.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/battle/BattleHooks.h"
#include "src/levels/LevelCampaign.h"
#include "src/shell/BotFrames.h"
#include "src/shell/DataCheck.h"
#include "src/shell/GameContext.h"
#include "src/shell/GameLauncher.h"
#include "src/shell/LaunchFlags.h"
#include "src/shell/LevelCheck.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <tuple>

namespace {
// More seeds than this per level would run for days.
constexpr uint64_t MaxSeeds = 10000;
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Siegeline: capture every tower on the map."};
  app.set_version_flag("--version", SIEGELINE_VERSION);

  siege::LaunchOptions options;
  std::string dataDir = engine::AppPaths::DefaultPersistentDataDir();
  std::string assetsDir = engine::AppPaths::DefaultAssetsDir(argv[0]);
  std::string levels;
  std::string logLevel = "info";
  // Numbers are read as text and checked here, so a value that does not fit is a clear error.
  std::string seed;
  std::string frames;
  std::string seeds;
  bool checkData = false;
  bool buildLevels = false;
  bool checkLevels = false;
  siege::LevelCheckOptions levelCheck;

  app.add_option("--data-dir", dataDir, "Where saves, preferences and logs go")->capture_default_str();
  app.add_option("--assets", assetsDir, "The game's data folder")->capture_default_str();
  app.add_option("--seed", seed, "Seed for all gameplay randomness");
  app.add_flag("--headless", options.Headless, "Run without a window or sound device");
  app.add_flag("--autoplay", options.Autoplay, "Let a bot play the levels and print a result table");
  app.add_option("--levels", levels, "Levels to autoplay, as A-B or one level A");
  app.add_option("--frames", frames, "Stop after this many frames");
  app.add_option("--screenshot", options.ScreenshotPath, "Write a PNG of the last frame");
  app.add_option("--screenshot-at", options.ScreenshotAt,
                 "With --autoplay: take the screenshot this many simulated seconds into the first level");
  app.add_option("--settings", options.SettingsPath, "Build settings file to use instead of the shipped one");
  app.add_option("--automation", options.AutomationPath, "Drive the game with a step script (tests/e2e/*.steps)");
  app.add_option("--automation-out", options.AutomationOutput, "Where the script's screenshots go")
      ->capture_default_str();
  app.add_option("--replay", options.ReplayPath, "Play back a recorded battle (<data-dir>/replays/*.replay)");
  app.add_option("--log-level", logLevel, "debug, info, warning, error or off")->capture_default_str();
  app.add_flag("--check-data", checkData, "Validate every data file and exit");
  app.add_flag("--build-levels", buildLevels, "Compile data/levels/ into the level designs and the level table");
  app.add_flag("--check-levels", checkLevels, "Play every level with a strong and a weak bot and check the curve");
  app.add_option("--seeds", seeds, "Seeds per level and bot for --check-levels (default 3)");
  app.add_option("--report", levelCheck.ReportPath, "Markdown file that receives the --check-levels table");
  app.add_flag("--presets-only", levelCheck.PresetsOnly, "With --check-levels: play only the opponent presets");
  CLI11_PARSE(app, argc, argv);

  try {
    engine::Log::SetLevel(engine::Log::ParseLevel(logLevel));
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  try {
    if (app.count("--seed") > 0) {
      options.Seed = siege::LaunchFlags::Number("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
    }
    if (app.count("--frames") > 0) {
      options.Frames =
          static_cast<int64_t>(siege::LaunchFlags::Number("--frames", frames, 0, std::numeric_limits<int64_t>::max()));
    }
    if (app.count("--seeds") > 0) {
      levelCheck.Seeds = static_cast<int>(siege::LaunchFlags::Number("--seeds", seeds, 1, MaxSeeds));
    }
    if (app.count("--levels") > 0) std::tie(options.LevelFrom, options.LevelTo) = siege::LaunchFlags::Levels(levels);
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  if (dataDir.empty()) {
    std::cerr << "--data-dir expects a folder, got an empty text\n";
    return 1;
  }
  engine::AppPaths::SetAssetsDir(assetsDir);

  // The one owner of the game's services, made before the platform, whose screen and input are among them.
  siege::GameContext context;
  if (checkData) {
    int problems = siege::DataCheck::Run(assetsDir, std::cout);
    return problems == 0 ? 0 : 1;
  }

  if (buildLevels) return siege::LevelCampaign::Build(assetsDir, std::cout);

  engine::AppPaths::SetPersistentDataDir(dataDir);
  // Two games on one folder would each overwrite the other's progress.
  engine::DataDirLock lock(dataDir);
  if (lock.Busy()) {
    std::cerr << lock.Problem() << "; close it first\n";
    return 1;
  }
  engine::Log::OpenFile((std::filesystem::path(dataDir) / "logs").string());
  engine::Signals::Install();
  engine::Log::Info("data from {0}", assetsDir);
  if (!lock.Held()) engine::Log::Warning("running without a lock on the data folder: {0}", lock.Problem());

  std::unique_ptr<engine::Platform> platform;
  if (checkLevels) {
    options.Headless = true;
    levelCheck.From = options.LevelFrom;
    levelCheck.To = options.LevelTo;
  }
  if (!options.Headless) {
    const bool display = engine::SdlPlatform::DisplayAvailable();
    // Without a display a screenshot still needs a frame: draw it offscreen.
    if (display || !options.ScreenshotPath.empty()) {
      try {
        engine::SdlPlatformOptions windowOptions;
        windowOptions.Hidden = !display;
        auto window = std::make_unique<engine::SdlPlatform>(windowOptions);
        // The scene first, then the UI on top of it, both inside the window's frame.
        engine::RenderSystem::AttachWindow(*window,
                                           [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
        platform = std::move(window);
      } catch (const std::runtime_error& error) {
        engine::Log::Warning("no window could be opened ({0}): running headless", error.what());
      }
    } else {
      engine::Log::Info("no display found: running headless");
    }
    if (!platform) options.Headless = true;
  }
  if (!platform) {
    // Headless is silent by choice: sounds and music still run their course, nothing reaches a device.
    // Bots play hundreds of battles and hear nothing: they skip the mixing and the music's decoding.
    const bool bot = options.Autoplay || checkLevels;
    engine::AudioDevice::Open(bot ? engine::AudioDevice::Request::Silent : engine::AudioDevice::Request::NullOutput);
    platform = std::make_unique<engine::HeadlessPlatform>();
  }
  int code = 0;
  if (checkLevels) {
    context.SetSettingsPath(options.SettingsPath);
    siege::BotFrames botFrames(*platform, options);
    try {
      code = siege::LevelCheck::Run(levelCheck, std::cout);
    } catch (const siege::BotRunStopped& stopped) {
      code = siege::GameLauncher::Stopped("level check", stopped);
    }
  } else {
    code = siege::GameLauncher::Run(context, *platform, options);
  }
  // The scene goes while the window's GL context still exists.
  engine::World::Reset();
  platform.reset();
  engine::AudioDevice::Close();
  engine::Log::CloseFile();
  return code;
}

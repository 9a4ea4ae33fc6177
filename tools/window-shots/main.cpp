// window-shots: starts the game in a window of the asked size, opens every
// window the UI catalog lists (battle windows over a paused battle, the others
// over the main menu) in each asked language, and writes one PNG per window,
// variant and language: <out>/<window>[-<variant>]-<language>-<width>x<height>.png.
// scripts/screenshots runs it for the phone sizes the docs show.
#include "engine/audio/AudioDevice.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/config/LanguageHelper.h"
#include "src/player/GuideService.h"
#include "src/shell/GameContext.h"
#include "src/shell/GameController.h"
#include "src/shell/GameLauncher.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiWindowCatalog.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace {

constexpr float FrameStep = 1.0f / 60.0f;
// Long enough for the scale-in animations and the first tweens of a window.
constexpr int SettleFrames = 50;
constexpr int CloseFrames = 20;
constexpr double StartLimit = 20.0;
constexpr double BattleLimit = 40.0;
constexpr double CameraLimit = 5.0;
constexpr int ShotLevel = 10004;
constexpr const char* PauseCode = "WindowShots";
constexpr const char* AdPlace = "BuyCoin";
constexpr const char* IntroBanner = "Panel_Battle/Com_LevelIntro";

const std::map<std::string, siege::SystemLanguage>& Languages() {
  static const std::map<std::string, siege::SystemLanguage> languages = {
      {"en", siege::SystemLanguage::English},
      {"zh-Hans", siege::SystemLanguage::ChineseSimplified},
      {"zh-Hant", siege::SystemLanguage::ChineseTraditional},
      {"ko", siege::SystemLanguage::Korean},
      {"de", siege::SystemLanguage::German},
      {"ja", siege::SystemLanguage::Japanese},
      {"it", siege::SystemLanguage::Italian},
      {"es", siege::SystemLanguage::Spanish},
      {"fr", siege::SystemLanguage::French},
  };
  return languages;
}

class Shooter {
public:
  Shooter(engine::SdlPlatform& sdl, std::string outDir, std::string sizeName)
      : platform(sdl), out(std::move(outDir)), size(std::move(sizeName)) {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform.PollEvents();
      engine::World::Current().Frame(FrameStep, true);
      platform.Present();
    }
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / FrameStep));
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  void CloseAll() {
    siege::UiServices& ui = engine::Service<siege::UiServices>();
    for (siege::UiEnum id : siege::AllUiEnums()) {
      if (ui.IsWindowOpen(id)) ui.CloseWindow(id);
    }
    Frames(CloseFrames);
  }

  void SetLanguage(const std::string& code) {
    siege::LanguageHelper::SetSystemLanguage(Languages().at(code));
    siege::UiServices::ApplyLanguageFace();
  }

  // Brings the view to a paused battle on the shot level; false when the battle does not start.
  bool EnsureBattle() {
    auto inBattle = [] { return engine::Service<siege::BattleServices>().IsInScene(siege::GameType::Battle); };
    if (inBattle()) return true;
    // Closing a result window leaves the battle: the camera flies back and the menu reopens first.
    RunUntil([] { return engine::Service<siege::UiServices>().IsWindowOpen(siege::UiEnum::Panel_Main); }, BattleLimit);
    CloseAll();
    // The battle windows are shown as a player past the tutorial sees them: no help page over them.
    engine::Service<siege::GuideService>().SkipAllGuides();
    engine::Service<siege::BattleHooks>().PlayerData().SetNowLevelId(ShotLevel);
    engine::RequireService<siege::GameController>().LoadBattle();
    if (!RunUntil(inBattle, BattleLimit)) return false;
    // Soldiers keep their places while the battle windows are shown one after another.
    engine::Service<siege::BattleServices>().GamePause(true, PauseCode);
    return true;
  }

  // The camera where the game has it for a menu window: the shop's own view for the skin shop.
  void ShowMenuScene(bool shop) {
    if (engine::Service<siege::BattleServices>().IsInScene(siege::GameType::Battle)) return;
    siege::CameraController& camera = siege::CameraController::Ensure();
    const siege::CameraType wanted = shop ? siege::CameraType::SkinShop : siege::CameraType::Main;
    if (camera.MyCameraType == wanted && !camera.onChange) return;
    RunUntil([&camera] { return !camera.onChange; }, CameraLimit);
    camera.SetCamera(wanted);
    RunUntil([&camera] { return !camera.onChange; }, CameraLimit);
  }

  // The main menu open and taking touches, for a window that points at its buttons.
  bool OpenMainMenu() {
    siege::UiServices& ui = engine::Service<siege::UiServices>();
    ui.OpenWindow(siege::UiEnum::Panel_Main, siege::UiLayer::Low, siege::UiPackageEnum::Main, false,
                  siege::WindowAnimationType::None);
    // What the menu runs on opening (a flight, a reward) is not the window being shown.
    Frames(SettleFrames);
    for (siege::UiEnum id : siege::AllUiEnums()) {
      if (id != siege::UiEnum::Panel_Main && ui.IsWindowOpen(id)) ui.CloseWindow(id);
    }
    return RunUntil([] { return engine::UiRoot::Instance().Touchable(); }, StartLimit) &&
           ui.IsWindowOpen(siege::UiEnum::Panel_Main);
  }

  // True when the file was written.
  bool Shoot(const siege::UiWindowEntry& entry, const siege::UiWindowVariant& variant, const std::string& language) {
    CloseAll();
    if (!entry.NeedsBattle()) ShowMenuScene(entry.Id == siege::UiEnum::Panel_SkinShop);
    if (entry.NeedsBattle() && !EnsureBattle()) {
      std::cerr << "window-shots: the battle did not start\n";
      return false;
    }
    // The level's intro banner is long gone when a result or the pause is shown; only the battle's own window keeps it.
    if (entry.NeedsBattle() && entry.Id != siege::UiEnum::Panel_Battle) {
      if (engine::UiNode* intro = engine::UiAutomation::Find(IntroBanner)) intro->SetVisible(false);
    }
    if (variant.OverMainMenu && !OpenMainMenu()) {
      std::cerr << "window-shots: the main menu did not open under " << siege::ToString(entry.Id) << "\n";
      return false;
    }
    siege::BaseUi* window = engine::Service<siege::UiServices>().OpenWindow(
        entry.Id, entry.Layer, entry.Package, entry.Modal, siege::WindowAnimationType::None, variant.Values());
    Frames(1);
    // Shot after other battle windows hid it: the banner the battle opens with, shown again.
    if (auto* hud = dynamic_cast<siege::UiBattleController*>(window)) hud->ShowLevelIntro();
    if (window != nullptr && variant.Fill) variant.Fill(*window);
    Frames(variant.SettleFrames > 0 ? variant.SettleFrames : SettleFrames);
    std::string name = siege::ToString(entry.Id);
    if (!variant.Name.empty()) name += "-" + variant.Name;
    name += "-" + language + "-" + size + ".png";
    const std::string path = (std::filesystem::path(out) / name).string();
    if (!engine::Service<siege::UiServices>().IsWindowOpen(entry.Id)) {
      std::cerr << "window-shots: " << name << ": the window did not open\n";
      return false;
    }
    if (!platform.SaveScreenshot(path)) {
      std::cerr << "window-shots: " << name << ": nothing was drawn\n";
      return false;
    }
    std::cout << name << "\n";
    return true;
  }

private:
  engine::SdlPlatform& platform;
  std::string out;
  std::string size;
};

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream stream(list);
  for (std::string item; std::getline(stream, item, ',');) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a screenshot of every game window."};
  std::string out = "docs/screens";
  std::string size = "450x975";
  std::string languageList = "en,zh-Hans";
  std::string windowList;
  std::string dataDir = (std::filesystem::temp_directory_path() / "siegeline-window-shots").string();
  std::string assetsDir = engine::AppPaths::DefaultAssetsDir(argv[0]);
  app.add_option("--out", out, "Folder the PNG files go to")->capture_default_str();
  app.add_option("--size", size, "Window size in pixels, WxH")->capture_default_str();
  app.add_option("--languages", languageList, "Comma-separated: en, zh-Hans, zh-Hant, ko, de, ja, it, es, fr")
      ->capture_default_str();
  app.add_option("--windows", windowList, "Comma-separated window ids to shoot (default: every window)");
  app.add_option("--data-dir", dataDir, "A throw-away folder for the save of the run")->capture_default_str();
  app.add_option("--assets", assetsDir, "The game's data folder")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  std::smatch match;
  if (!std::regex_match(size, match, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
    std::cerr << "window-shots: --size expects WxH, got '" << size << "'\n";
    return 1;
  }
  const std::vector<std::string> languages = SplitList(languageList);
  for (const std::string& language : languages) {
    if (Languages().count(language) == 0) {
      std::cerr << "window-shots: unknown language '" << language << "'\n";
      return 1;
    }
  }
  std::filesystem::create_directories(out);
  // Each run starts as a new player, so no earlier save changes what the windows show.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::AppPaths::SetAssetsDir(assetsDir);
  engine::AppPaths::SetPersistentDataDir(dataDir);
  // The offline run cannot reach the analytics server; its complaints are no news here.
  engine::Log::SetConsole(false);

  int failures = 0;
  {
    // One game per window size; it ends (world, then services) before the next size starts. The
    // window's screen size lives in the game's services, so the game comes first.
    siege::GameContext context;
    engine::SdlPlatformOptions options;
    options.Width = std::stoi(match[1]);
    options.Height = std::stoi(match[2]);
    options.Hidden = !engine::SdlPlatform::DisplayAvailable();
    std::unique_ptr<engine::SdlPlatform> platform;
    try {
      platform = std::make_unique<engine::SdlPlatform>(options);
    } catch (const std::runtime_error& error) {
      std::cerr << "window-shots: no window: " << error.what() << "\n";
      return 2;
    }
    platform->SetScreenshotDirectory(out);
    engine::RenderSystem::AttachWindow(*platform,
                                       [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
    engine::AudioDevice::Open(engine::AudioDevice::Request::NullOutput);
    Shooter shooter(*platform, out, size);
    siege::GameController* controller = siege::GameLauncher::CreateRoot();
    if (!shooter.RunUntil([&] { return controller->LoadingFinished() || controller->StartupError(); }, StartLimit) ||
        controller->StartupError()) {
      std::cerr << "window-shots: the game did not start\n";
      return 2;
    }
    shooter.RunUntil([] { return engine::Service<siege::UiServices>().IsWindowOpen(siege::UiEnum::Panel_Main); },
                     StartLimit);
    // The advertisement buttons as a player sees them once the network has loaded, not greyed by its start-up.
    shooter.RunUntil([] { return engine::Service<siege::SDKHelper>().IsHaveAd(AdPlace); }, StartLimit);

    std::vector<siege::UiWindowEntry> entries = siege::UiWindowCatalog::Openable();
    const std::vector<std::string> only = SplitList(windowList);
    if (!only.empty()) {
      std::erase_if(entries, [&only](const siege::UiWindowEntry& entry) {
        return std::find(only.begin(), only.end(), siege::ToString(entry.Id)) == only.end();
      });
      if (entries.empty()) {
        std::cerr << "window-shots: no window of --windows '" << windowList << "' is in the catalog\n";
        return 1;
      }
    }
    // Menu windows first, then the battle's: the battle is entered once and again only after a
    // window that leaves it (the result window) has closed.
    for (bool battle : {false, true}) {
      for (const std::string& language : languages) {
        shooter.SetLanguage(language);
        for (const siege::UiWindowEntry& entry : entries) {
          if (entry.NeedsBattle() != battle) continue;
          for (const siege::UiWindowVariant& variant : entry.Variants) {
            failures += shooter.Shoot(entry, variant, language) ? 0 : 1;
          }
        }
      }
    }
    shooter.CloseAll();
  }
  engine::AudioDevice::Close();
  return failures == 0 ? 0 : 1;
}

#include "src/shell/GameController.h"
#include "src/shell/SaveRepair.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/UiButton.h"
#include "src/ads/SDKHelper.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TimeHelper.h"
#include "src/analytics/TrackEvent.h"
#include "src/audio/AudioServices.h"
#include "src/base/BackMainServices.h"
#include "src/base/Define.h"
#include "src/base/TimerService.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleFlow.h"
#include "src/battle/BattleServices.h"
#include "src/battle/LevelServices.h"
#include "src/config/ConfigService.h"
#include "src/player/GoldServices.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerLifecycle.h"
#include "src/player/SkinServices.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/BackKey.h"
#include "src/shell/ServiceBindings.h"
#include "src/ui/UiServices.h"

#include <stdexcept>

namespace siege {

namespace {
// Every start-up step names itself, so the log shows how far a start got and in which order.
void Step(const std::string& name) { engine::Log::Info("{0}{1}", GameController::StartupStepPrefix, name); }
}  // namespace

void GameController::Awake() {
  engine::BindService(this);
  IsGPUEntity = true;
}

void GameController::OnDestroy() {
  engine::UnbindService(this);
  engine::UiButton::clickSoundHook = nullptr;
  if (engine::HasService<TimerService>()) {
    engine::Service<TimerService>().OneSecondIncrease -= engine::Delegate<void()>(this, &GameController::UpdateDay);
  }
}

void GameController::Start() {
  engine::World::SetDontDestroyOnLoad(&GetObject());
  // Before anything else, so the first service made already talks to the real others.
  ServiceBindings::Install();
  try {
    InitConfig();
  } catch (const std::exception& error) {
    startupError = error.what();
    return;
  }
  Step("UIServices.SetupFonts");
  UiServices::SetupFonts();
  // Every button sounds on click, also those whose window does not ask for it.
  engine::UiButton::clickSoundHook = [](engine::UiButton&) { engine::Service<UiServices>().PlayNormalBtnSound(); };
  engine::World::Current().StartRoutine(GetObject(), OpenLoadAct());
  if (startupError) return;
  try {
    Step("CameraController.AcMoveOver += InMainMenu");
    BattleFlow::SubscribeCameraMoves();
  } catch (const std::exception& error) {
    startupError = error.what();
  }
}

void GameController::InitConfig() {
  Step("TrackEvent.Init");
  TrackEvent::Init();
  // The performance level is cached here so effects can read it without cost later.
  Step("Define.performance");
  Define::Performance();
  Step("Screen settings");
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  engine::Input::SetMultiTouchEnabled(false);
  if (Define::IsAndroid) {
    engine::Screen::SetSize(static_cast<int>(engine::Screen::Width() * AndroidResolutionScale),
                            static_cast<int>(engine::Screen::Height() * AndroidResolutionScale));
  }
  Step("TimeHelper.GetWebTime");
  TimeHelper::GetWebTime();
}

engine::Routine GameController::OpenLoadAct() {
  // A failing step ends the routine; the launcher reports it and exits.
  try {
    Step("ConfigService.PreLoad");
    engine::Service<ConfigService>().PreLoad();
    LoadPlayerData();
    CallFirstMethod();
    Step("SDKHelper.Init");
    engine::Service<SDKHelper>().Init();
    IsInit = true;
    PreloadAsset();
    Step("UIServices.ApplyCameraFieldView");
    engine::Service<UiServices>().ApplyCameraFieldView();
    Step("BuildServices.ProLoadPlanePool");
    BattleFlow::StartPreload(GetObject());
  } catch (const std::exception& error) {
    startupError = error.what();
    co_return;
  }

  while (!ResourcesService::asyncLoadCompleted) co_await engine::NextFrame();
  Step("CurrentFrame");
  engine::Time::targetFrameRate = engine::Service<PlayerDataServices>().CurrentFrame.Value();
  Step("BuildServices.InitData");
  BattleFlow::OnLoadingFinished();
  loadingFinished = true;
  engine::Service<TarvoloAnalysisTool>().Init();
  engine::Log::Info("start-up finished in frame {0}", engine::Time::frameCount);
}

void GameController::LoadPlayerData() {
  Step("DataSaveHelper.LoadData, IsNewPlayer, VersionSkin");
  PlayerLifecycle::LoadPlayerData();
  Step("SaveRepair.FitToTables");
  SaveRepair::FitToTables();
  Step("LastLoadDataGameVersion");
  PlayerLifecycle::StoreGameVersion();
}

void GameController::CallFirstMethod() {
  InitGameData();
  Step("PlayerAIServices.InitData");
  BattleFlow::InitOpponents();
  Step("PlayerDataServices.InitData");
  engine::Service<PlayerDataServices>().InitData();
  Step("OneSecondIncrease += UpdateDay");
  engine::Service<TimerService>().OneSecondIncrease += engine::Delegate<void()>(this, &GameController::UpdateDay);
}

void GameController::InitGameData() {
  Step("AudioServices.InitData");
  engine::Service<AudioServices>().InitData();
  Step("GoldServices.InitReadData");
  engine::Service<GoldServices>().InitReadData();
  Step("GuideService.InitGuideData");
  engine::Service<GuideService>().InitGuideData();
  // The main-menu tasks ask the window manager, which knows whether the menu is open.
  engine::Service<BackMainServices>().SetContext(&engine::Service<UiServices>().BackMainContext());
  Step("SkinServices.ReSetSkinData");
  engine::Service<SkinServices>().ReSetSkinData();
  Step("SkinServices.InitSkinData");
  engine::Service<SkinServices>().InitSkinData();
  Step("LevelServices.SetLevelData");
  engine::Service<LevelServices>().SetLevelData();
  Step("BattleServices.InitBattleData");
  engine::Service<BattleServices>().InitBattleData();
  Step("PlayerDataServices.CheckUpgreadesCount");
  engine::Service<PlayerDataServices>().CheckUpgradesCount();
  Step("PlayerDataServices.RefreshAdTaskConfig");
  engine::Service<PlayerDataServices>().RefreshAdTaskConfig();
}

void GameController::UpdateDay() { PlayerLifecycle::UpdateDay(); }

void GameController::RefreshDayData() { PlayerLifecycle::RefreshDayData(); }

void GameController::LoginToFB(std::function<void()> complete) { PlayerLifecycle::LoginToFB(std::move(complete)); }

void GameController::PreloadAsset() {
  ResourcesService* resources = engine::FindService<ResourcesService>();
  Step("LoadDependenciesBundle RoleGPUAnima");
  resources->LoadDependenciesBundle(ToString(AssetsBundles::RoleGPUAnima));
  UiServices& ui = engine::Service<UiServices>();
  for (UiPackageEnum package : {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle}) {
    Step("AddPackage " + ToString(package));
    ui.AddPackage(package);
  }
  Step("OpenWindow Panel_Main");
  ui.OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  for (AssetsBundles bundle :
       {AssetsBundles::Lines, AssetsBundles::UiEffect, AssetsBundles::Sound, AssetsBundles::Plane}) {
    Step("LoadBundle " + ToString(bundle));
    resources->LoadBundle(ToString(bundle));
  }
}

void GameController::PreloadBattleAsset() { BattleFlow::PreloadBattleAsset(); }

void GameController::LoadBattle() { BattleFlow::LoadBattle(); }

void GameController::BackToMainMenu() {
  BattleFlow::BackToMainMenu();
  // A battle's rewards are in the save before the menu shows them.
  SaveIfStarted("back to menu");
}

void GameController::RecycleResources(bool isResetGame) { BattleFlow::RecycleResources(isResetGame); }

void GameController::InMainMenu(CameraType type) { BattleFlow::InMainMenu(type); }

void GameController::OnCameraBackMainMenu(CameraType type) { BattleFlow::OnCameraBackMainMenu(type); }

void GameController::OnCloudLoadComplete() { BattleFlow::OnCloudLoadComplete(); }

void GameController::Update(float /*dt*/) {
  // Web requests move on here, once a frame; their callbacks run in routines on this thread.
  engine::WebRequest::PollAll();
  if (engine::Input::GetKeyDown(engine::Key::Escape)) BackKey::Press();
  // Until the services have started there is no battle session to drive.
  if (!IsInit) return;
  engine::Service<BattleServices>().Update();
  AudioServices& audio = engine::Service<AudioServices>();
  // The battle theme from the camera's flight into a battle until its result shows: then it fades
  // under the victory or defeat sound, and the menu theme comes back with the menu.
  const bool inBattle = engine::Service<BattleServices>().IsInScene(GameType::Battle);
  audio.PlayMusic(!inBattle                                  ? AudioServices::MenuTheme
                  : engine::Service<LevelServices>().Decided ? std::string()
                                                             : AudioServices::BattleTheme);
  audio.Update();
}

void GameController::FixedUpdate(float /*dt*/) { engine::Service<TimerService>().Update(); }

void GameController::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveIfStarted("pause");
  // Coming back to a battle that ran on unseen would be unfair; the menu has nothing to pause.
  if (IsInit) BackKey::PauseBattle();
}

void GameController::OnApplicationQuit() { SaveIfStarted("quit"); }

bool GameController::SaveIfStarted(const std::string& reason) {
  // A start-up that failed or has not finished must not replace the good save or its backup.
  if (!loadingFinished) {
    engine::Log::Info("save skipped ({0}): the game has not started", reason);
    return false;
  }
  return PlayerLifecycle::Save(reason);
}

engine::Routine GameController::LoadScene(SceneEnum sceneEnum, std::function<void()> openComplete,
                                          std::function<void()> loadComplete, std::function<bool()> /*isCloseLoad*/,
                                          float delayTime) {
  co_await engine::Seconds(0.1);
  if (openComplete) openComplete();
  auto operation = engine::Service<SceneServices>().LoadScene(sceneEnum, std::move(loadComplete));
  while (!(operation->isDone && ResourcesService::asyncLoadCompleted)) co_await engine::NextFrame();
  co_await engine::Seconds(delayTime);
}

}  // namespace siege

#include "src/shell/GameController.h"
#include "src/shell/SaveRepair.h"

#include "engine/core/Log.h"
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
#include "src/ui/UIServices.h"

#include <stdexcept>

namespace siege {

namespace {
// Every start-up step names itself, so the log shows how far a start got and in which order.
void Step(const std::string& name) { engine::Log::Info("{0}{1}", GameController::StartupStepPrefix, name); }
}  // namespace

GameController& GameController::Root() {
  if (Instance == nullptr) throw std::logic_error("there is no root object");
  return *Instance;
}

void GameController::Awake() {
  Instance = this;
  IsGPUEntity = true;
}

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  engine::UiButton::clickSoundHook = nullptr;
  if (TimerService::Exists()) {
    TimerService::Instance().OneSecondIncrease -= engine::Delegate<void()>(this, &GameController::UpdateDay);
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
  UIServices::SetupFonts();
  // Every button sounds on click, also those whose window does not ask for it.
  engine::UiButton::clickSoundHook = [](engine::UiButton&) { UIServices::Instance().PlayNormalBtnSound(); };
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
  Define::performance();
  Step("Screen settings");
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  engine::Screen::SetFullScreen(true);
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
    ConfigService::sharedInstance().PreLoad();
    LoadPlayerData();
    CallFirstMethod();
    Step("SDKHelper.Init");
    SDKHelper::Instance().Init();
    IsInit = true;
    PreloadAsset();
    Step("UIServices.ApplyCameraFieldView");
    UIServices::Instance().ApplyCameraFieldView();
    Step("BuildServices.ProLoadPlanePool");
    BattleFlow::StartPreload(GetObject());
  } catch (const std::exception& error) {
    startupError = error.what();
    co_return;
  }

  while (!ResourcesService::asyncLoadCompleted) co_await engine::NextFrame();
  Step("CurrentFrame");
  engine::Time::targetFrameRate = PlayerDataServices::Instance().CurrentFrame.Value();
  Step("BuildServices.InitData");
  BattleFlow::OnLoadingFinished();
  loadingFinished = true;
  TarvoloAnalysisTool::Instance().Init();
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
  PlayerDataServices::Instance().InitData();
  Step("OneSecondIncrease += UpdateDay");
  TimerService::Instance().OneSecondIncrease += engine::Delegate<void()>(this, &GameController::UpdateDay);
}

void GameController::InitGameData() {
  Step("AudioServices.InitData");
  AudioServices::Instance().InitData();
  Step("GoldServices.InitReadData");
  GoldServices::Instance().InitReadData();
  Step("GuideService.InitGuideData");
  GuideService::Instance().InitGuideData();
  // The main-menu tasks ask the window manager, which knows whether the menu is open.
  BackMainServices::Instance().SetContext(&UIServices::Instance().BackMainContext());
  Step("SkinServices.ReSetSkinData");
  SkinServices::Instance().ReSetSkinData();
  Step("SkinServices.InitSkinData");
  SkinServices::Instance().InitSkinData();
  Step("LevelServices.SetLevelData");
  LevelServices::Instance().SetLevelData();
  Step("BattleServices.InitBattleData");
  BattleServices::Instance().InitBattleData();
  Step("PlayerDataServices.CheckUpgreadesCount");
  PlayerDataServices::Instance().CheckUpgreadesCount();
  Step("PlayerDataServices.RefreshAdTaskConfig");
  PlayerDataServices::Instance().RefreshAdTaskConfig();
}

void GameController::UpdateDay() { PlayerLifecycle::UpdateDay(); }

void GameController::RefreshDayData() { PlayerLifecycle::RefreshDayData(); }

void GameController::LoginToFB(std::function<void()> complete) { PlayerLifecycle::LoginToFB(std::move(complete)); }

void GameController::PreloadAsset() {
  ResourcesService* resources = ResourcesService::Instance;
  Step("LoadDependenciesBundle RoleGPUAnima");
  resources->LoadDependenciesBundle(ToString(AssetsBundles::RoleGPUAnima));
  UIServices& ui = UIServices::Instance();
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
  BattleServices::Instance().Update();
  AudioServices& audio = AudioServices::Instance();
  // The battle theme from the camera's flight into a battle until its result shows: then it fades
  // under the victory or defeat sound, and the menu theme comes back with the menu.
  const bool inBattle = BattleServices::Instance().IsInScene(GameType::Battle);
  audio.PlayMusic(!inBattle                           ? AudioServices::MenuTheme
                  : LevelServices::Instance().Decided ? std::string()
                                                      : AudioServices::BattleTheme);
  audio.Update();
}

void GameController::FixedUpdate(float /*dt*/) { TimerService::Instance().Update(); }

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
  auto operation = SceneServices::Instance().LoadScene(sceneEnum, std::move(loadComplete));
  while (!(operation->isDone && ResourcesService::asyncLoadCompleted)) co_await engine::NextFrame();
  co_await engine::Seconds(delayTime);
}

}  // namespace siege

#include "src/shell/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"
#include "src/ads/SDKHelper.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TrackEvent.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleFlow.h"
#include "src/battle/BattleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/TimeHelper.h"
#include "src/player/GoldServices.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerLifecycle.h"
#include "src/player/SkinServices.h"
#include "src/resources/AudioServices.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/BackMainServices.h"
#include "src/shell/Define.h"
#include "src/shell/ServiceBindings.h"
#include "src/shell/TimerService.h"
#include "src/ui/UIServices.h"

#include <stdexcept>

namespace siege {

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
  if (TimerService::Exists()) {
    TimerService::Instance().OneSecondIncrease -= engine::Delegate<void()>(this, &GameController::UpdateDay);
  }
}

void GameController::Start() {
  engine::World::SetDontDestroyOnLoad(&GetObject());
  // Before anything else, so the first service made already talks to the real others.
  ServiceBindings::Install();
  InitConfig();
  engine::World::Current().StartRoutine(GetObject(), OpenLoadAct());
}

void GameController::InitConfig() {
  TrackEvent::Init();
  // The performance level is cached here so effects can read it without cost later.
  Define::performance();
  TimeHelper::GetWebTime();
  UIServices::SetupFonts();
}

engine::Routine GameController::OpenLoadAct() {
  // A failing step ends the routine; the launcher reports it and exits.
  try {
    ConfigService::sharedInstance().PreLoad();
    LoadPlayerData();
    CallFirstMethod();
    SDKHelper::Instance().Init();
    IsInit = true;
    PreloadAsset();
  } catch (const std::exception& error) {
    startupError = error.what();
    co_return;
  }

  BattleFlow::StartPreload(GetObject());

  while (!ResourcesService::asyncLoadCompleted) co_await engine::NextFrame();
  engine::Time::targetFrameRate = PlayerDataServices::Instance().CurrentFrame.Value();
  BattleFlow::OnLoadingFinished();
  loadingFinished = true;
  TarvoloAnalysisTool::Instance().Init();
  engine::Log::Info("start-up finished in frame {0}", engine::Time::frameCount);
}

void GameController::LoadPlayerData() {
  PlayerLifecycle::LoadPlayerData();
  PlayerLifecycle::StoreGameVersion();
}

void GameController::CallFirstMethod() {
  InitGameData();
  BattleFlow::InitOpponents();
  PlayerDataServices::Instance().InitData();
  TimerService::Instance().OneSecondIncrease += engine::Delegate<void()>(this, &GameController::UpdateDay);
}

void GameController::InitGameData() {
  // The saved music and sound switches apply from the first frame.
  AudioServices::Instance().InitData();
  GoldServices::Instance().InitReadData();
  GuideService::Instance().InitGuideData();
  BackMainServices::Instance().SetContext(&GuideService::Instance());
  SkinServices::Instance().ReSetSkinData();
  SkinServices::Instance().InitSkinData();
  BattleFlow::InitGameData();
  PlayerDataServices::Instance().CheckUpgreadesCount();
  PlayerDataServices::Instance().RefreshAdTaskConfig();
}

void GameController::UpdateDay() { PlayerLifecycle::UpdateDay(); }

void GameController::RefreshDayData() { PlayerLifecycle::RefreshDayData(); }

void GameController::LoginToFB(std::function<void()> complete) { PlayerLifecycle::LoginToFB(std::move(complete)); }

void GameController::PreloadAsset() {
  UIServices& ui = UIServices::Instance();
  for (UiPackageEnum package : {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle})
    ui.AddPackage(package);
  ui.OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  ResourcesService* resources = ResourcesService::Instance;
  resources->LoadDependenciesBundle(ToString(AssetsBundles::RoleGPUAnima));
  for (AssetsBundles bundle :
       {AssetsBundles::Lines, AssetsBundles::UiEffect, AssetsBundles::Sound, AssetsBundles::Plane}) {
    resources->LoadBundle(ToString(bundle));
  }
}

void GameController::PreloadBattleAsset() { BattleFlow::PreloadBattleAsset(); }

void GameController::LoadBattle() { BattleFlow::LoadBattle(); }

void GameController::BackToMainMenu() {
  BattleFlow::BackToMainMenu();
  // A battle's rewards are in the save before the menu shows them.
  PlayerLifecycle::Save("back to menu");
}

void GameController::RecycleResources(bool isResetGame) { BattleFlow::RecycleResources(isResetGame); }

void GameController::InMainMenu(CameraType type) { BattleFlow::InMainMenu(type); }

void GameController::OnCameraBackMainMenu(CameraType type) { BattleFlow::OnCameraBackMainMenu(type); }

void GameController::OnCloudLoadComplete() { BattleFlow::OnCloudLoadComplete(); }

void GameController::Update(float /*dt*/) {
  // Web requests move on here, once a frame; their callbacks run in routines on this thread.
  engine::WebRequest::PollAll();
  // Until the services have started there is no battle session to drive.
  if (!IsInit) return;
  BattleServices::Instance().Update();
}

void GameController::FixedUpdate(float /*dt*/) { TimerService::Instance().Update(); }

void GameController::OnApplicationPause(bool paused) {
  if (paused) PlayerLifecycle::Save("pause");
}

void GameController::OnApplicationQuit() { PlayerLifecycle::Save("quit"); }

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

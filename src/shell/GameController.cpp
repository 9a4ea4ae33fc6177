#include "src/shell/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"
#include "src/analytics/TarvoloAnalysisTool.h"
#include "src/analytics/TrackEvent.h"
#include "src/battle/AssetsBundles.h"
#include "src/config/ConfigService.h"
#include "src/config/TimeHelper.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/Define.h"
#include "src/shell/TimerService.h"

namespace siege {

void GameController::Awake() {
  Instance = this;
  IsGPUEntity = true;
}

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameController::Start() {
  engine::World::SetDontDestroyOnLoad(&GetObject());
  InitConfig();
  engine::World::Current().StartRoutine(GetObject(), OpenLoadAct());
}

void GameController::InitConfig() {
  TrackEvent::Init();
  // The performance level is cached here so effects can read it without cost later.
  Define::performance();
  TimeHelper::GetWebTime();
}

engine::Routine GameController::OpenLoadAct() {
  // A failing step ends the routine; the launcher reports it and exits.
  try {
    ConfigService::sharedInstance().PreLoad();
    LoadPlayerData();
    CallFirstMethod();
    IsInit = true;
    PreloadAsset();
  } catch (const std::exception& error) {
    startupError = error.what();
    co_return;
  }

  while (!ResourcesService::asyncLoadCompleted) co_await engine::NextFrame();
  engine::Time::targetFrameRate = 60;
  loadingFinished = true;
  TarvoloAnalysisTool::Instance().Init();
  engine::Log::Info("start-up finished in frame {0}", engine::Time::frameCount);
}

void GameController::LoadPlayerData() {}

void GameController::CallFirstMethod() { InitGameData(); }

void GameController::InitGameData() {}

void GameController::PreloadAsset() {
  ResourcesService* resources = ResourcesService::Instance;
  resources->LoadDependenciesBundle(ToString(AssetsBundles::RoleGPUAnima));
  for (AssetsBundles bundle :
       {AssetsBundles::Lines, AssetsBundles::UiEffect, AssetsBundles::Sound, AssetsBundles::Plane}) {
    resources->LoadBundle(ToString(bundle));
  }
}

void GameController::PreloadBattleAsset() {}

void GameController::Update(float /*dt*/) {
  // Web requests move on here, once a frame; their callbacks run in routines on this thread.
  engine::WebRequest::PollAll();
}

void GameController::FixedUpdate(float /*dt*/) { TimerService::Instance().Update(); }

void GameController::OnApplicationPause(bool /*paused*/) {}

void GameController::OnApplicationQuit() {}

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

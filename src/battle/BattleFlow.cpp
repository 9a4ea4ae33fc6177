#include "src/battle/BattleFlow.h"

#include "engine/core/World.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/battle/BarrierServices.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/InputController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerAIServices.h"

namespace siege {
namespace {
engine::ObjectRef rootRef;
const engine::Delegate<void(CameraType)> backListener(&BattleFlow::OnCameraBackMainMenu);
}  // namespace

void BattleFlow::PreloadBattleAsset() {
  if (engine::Object* root = rootRef.Get()) InputController::Ensure(*root);
}

void BattleFlow::LoadBattle() {
  PreloadBattleAsset();
  LevelServices::Instance().SetLevelData();
  CameraController::Ensure().SetCamera(CameraType::Battle);
  BattleServices::Instance().CurGameType = GameType::N;
}

void BattleFlow::InMainMenu(CameraType type) {
  if (type == CameraType::Battle) BattleServices::Instance().CurGameType = GameType::Battle;
  if (type == CameraType::Main) BattleServices::Instance().CurGameType = GameType::Main;
}

void BattleFlow::BackToMainMenu() {
  RecycleResources(true);
  CameraController::Ensure().SetCamera(CameraType::Main);
  EventServices::Broadcast<bool>(CustomEventType::IsShowLogo, true);
}

void BattleFlow::RecycleResources(bool isResetGame) {
  BattleServices::Instance().Recycle(isResetGame);
  LineServices::Instance().RecycleAllLine();
  BarrierServices::Instance().ClearAllBarrier();
}

void BattleFlow::OnCloudLoadComplete() {
  BattleServices& battle = BattleServices::Instance();
  IBattleWindow& window = BattleHooks::Window();
  if (battle.IsInScene(GameType::Main)) {
    if (window.IsPanelMainOpen()) window.RefreshMainUI();
    if (window.IsPanelSettingOpen()) window.RefreshSettingState();
  } else if (battle.IsInScene(GameType::Battle)) {
    OnCameraBackMainMenu(CameraType::Battle);
  } else {
    CameraController::Ensure().AcMoveOver += backListener;
  }
}

void BattleFlow::OnCameraBackMainMenu(CameraType /*type*/) {
  IBattleWindow& window = BattleHooks::Window();
  if (window.IsPanelBattleOpen()) window.ClosePanelBattle();
  TimerService::Instance().Decrease(
      CloudBackDelay, [] { BattleHooks::Flow().BackToMainMenu(); }, 1.0f);
  if (CameraController::Instance) CameraController::Instance->AcMoveOver -= backListener;
}

void BattleFlow::InitOpponents() { PlayerAIServices::Instance().InitData(); }

void BattleFlow::StartPreload(engine::Object& root) {
  rootRef = engine::ObjectRef(&root);
  BattleLayers::Register();
  engine::World::Current().StartRoutine(root, BuildServices::Instance().ProLoadPlanePool());
}

void BattleFlow::SubscribeCameraMoves() {
  BattleLayers::Register();
  CameraController::Ensure().AcMoveOver += engine::Delegate<void(CameraType)>(&BattleFlow::InMainMenu);
}

void BattleFlow::OnLoadingFinished() { BuildServices::Instance().InitData(); }

}  // namespace siege

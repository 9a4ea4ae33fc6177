/*
 * Strings the battle's services together into whole flows. LoadBattle prepares the level and sends
 * the camera off, and the game type stays at N until the camera's move-finished event reaches
 * InMainMenu. Returning to the menu clears the battle first and then moves the camera.
 * StartPreload has to come before the first LoadBattle, since it stores the root object that the
 * input controller is attached to.
 */
#include "src/battle/BattleFlow.h"

#include "engine/core/ServiceSet.h"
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
// One shared delegate, so that the subscription and its removal name the same listener.
const engine::Delegate<void(CameraType)> backListener(&BattleFlow::OnCameraBackMainMenu);
}  // namespace

void BattleFlow::PreloadBattleAsset() {
  // Does nothing until StartPreload has stored a root, or once that object is gone.
  if (engine::Object* root = rootRef.Get()) InputController::Ensure(*root);
}

void BattleFlow::LoadBattle() {
  PreloadBattleAsset();
  engine::Service<LevelServices>().SetLevelData();
  CameraController::Ensure().SetCamera(CameraType::Battle);
  // Marks the flight as neither menu nor battle; OnCloudLoadComplete relies on this to tell that
  // the camera is still moving.
  engine::Service<BattleServices>().CurGameType = GameType::N;
}

// Other camera types leave the game type as it is.
void BattleFlow::InMainMenu(CameraType type) {
  if (type == CameraType::Battle) engine::Service<BattleServices>().CurGameType = GameType::Battle;
  if (type == CameraType::Main) engine::Service<BattleServices>().CurGameType = GameType::Main;
}

void BattleFlow::BackToMainMenu() {
  RecycleResources(true);
  CameraController::Ensure().SetCamera(CameraType::Main);
  EventServices::Broadcast<bool>(CustomEventType::IsShowLogo, true);
}

void BattleFlow::RecycleResources(bool isResetGame) {
  engine::Service<BattleServices>().Recycle(isResetGame);
  engine::Service<LineServices>().RecycleAllLine();
  engine::Service<BarrierServices>().ClearAllBarrier();
}

// Replaced player data is handled by where the game stands: the menu refreshes its open panels, a
// battle is left, and during a camera flight the exit waits for the move to finish.
void BattleFlow::OnCloudLoadComplete() {
  BattleServices& battle = engine::Service<BattleServices>();
  IBattleWindow& window = engine::Service<BattleHooks>().Window();
  if (battle.IsInScene(GameType::Main)) {
    if (window.IsPanelMainOpen()) window.RefreshMainUi();
    if (window.IsPanelSettingOpen()) window.RefreshSettingState();
  } else if (battle.IsInScene(GameType::Battle)) {
    OnCameraBackMainMenu(CameraType::Battle);
  } else {
    CameraController::Ensure().AcMoveOver += backListener;
  }
}

// The type is ignored, so a flight that ends at the menu runs the same exit as one that ends in
// battle.
void BattleFlow::OnCameraBackMainMenu(CameraType /*type*/) {
  IBattleWindow& window = engine::Service<BattleHooks>().Window();
  if (window.IsPanelBattleOpen()) window.ClosePanelBattle();
  // The return runs from the timer 0.2 seconds of game time later, not inside this call.
  engine::Service<TimerService>().Decrease(
      CloudBackDelay, [] { engine::Service<BattleHooks>().Flow().BackToMainMenu(); }, 1.0f);
  // Unsubscribes so that later camera moves do not trigger the exit again. When called directly
  // from a battle, this call has added no subscription of its own.
  if (engine::FindService<CameraController>()) engine::FindService<CameraController>()->AcMoveOver -= backListener;
}

void BattleFlow::InitOpponents() { engine::Service<PlayerAIServices>().InitData(); }

void BattleFlow::StartPreload(engine::Object& root) {
  rootRef = engine::ObjectRef(&root);
  BattleLayers::Register();
  engine::World::Current().StartRoutine(root, engine::Service<BuildServices>().ProLoadPlanePool());
}

void BattleFlow::SubscribeCameraMoves() {
  BattleLayers::Register();
  CameraController::Ensure().AcMoveOver += engine::Delegate<void(CameraType)>(&BattleFlow::InMainMenu);
}

void BattleFlow::OnLoadingFinished() { engine::Service<BuildServices>().InitData(); }

}  // namespace siege

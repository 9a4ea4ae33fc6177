// BattleFlow: the game controller's battle flows (load a battle, return to
// the main menu, clear a battle's resources, react to finished camera moves
// and to replaced player data) and the battle's share of the start-up. The
// root object's GameController forwards to these.
#pragma once

#include "engine/core/Object.h"
#include "src/base/BattleTypes.h"

namespace siege {

class BattleFlow {
public:
  static void LoadBattle();
  static void BackToMainMenu();
  static void RecycleResources(bool isResetGame);
  static void InMainMenu(CameraType type);
  static void OnCameraBackMainMenu(CameraType type);
  static void OnCloudLoadComplete();
  static void PreloadBattleAsset();

  // Start-up steps: after InitGameData (opponents), after the bundles (ground-tile pre-loading),
  // after the loading routine has started (the camera's move-finished event), and when loading
  // has finished (the map).
  static void InitOpponents();
  static void StartPreload(engine::Object& root);
  static void SubscribeCameraMoves();
  static void OnLoadingFinished();

  // Seconds between a cloud load during a battle and the return to the menu.
  static constexpr float CloudBackDelay = 0.2f;
};

}  // namespace siege

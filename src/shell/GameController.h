// GameController: the game's root object. It runs the start-up sequence (the
// loading routine reads the tables and starts the services in a fixed order),
// drives the per-frame and per-physics-step work of the services, and writes
// the save when the application goes to the background or quits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/base/BattleTypes.h"
#include "src/base/SceneServices.h"

#include <functional>
#include <optional>
#include <string>

namespace siege {

class GameController : public engine::Component {
public:
  // Every start-up step writes an info line starting with this.
  static constexpr const char* StartupStepPrefix = "start-up: ";
  // The share of the screen's width and height a phone build renders at.
  static constexpr float AndroidResolutionScale = 0.8f;

  // True once the loading routine has run its first step.
  bool IsInit = false;
  // Every newly made soldier takes this over as its GPU-body switch.
  bool IsGPUEntity = false;

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void FixedUpdate(float dt) override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void InitConfig();
  engine::Routine OpenLoadAct();
  void LoadPlayerData();
  void CallFirstMethod();
  void InitGameData();
  void PreloadAsset();
  void PreloadBattleAsset();

  // Leaves the main menu for a battle (the main menu's start action).
  void LoadBattle();
  // Ends a battle: recycles it, flies the camera home and shows the logo again.
  void BackToMainMenu();
  void RecycleResources(bool isResetGame);
  // Listener of the camera's move-finished event.
  void InMainMenu(CameraType type);
  void OnCameraBackMainMenu(CameraType type);
  // Player data was replaced by a cloud copy.
  void OnCloudLoadComplete();

  // The once-a-second day check and the day roll-over.
  void UpdateDay();
  void RefreshDayData();
  // Social login with its one-time gold reward; `complete` runs only after a successful login.
  void LoginToFB(std::function<void()> complete);

  // Scene switching; isCloseLoad is accepted and not used.
  engine::Routine LoadScene(SceneEnum sceneEnum, std::function<void()> openComplete, std::function<void()> loadComplete,
                            std::function<bool()> isCloseLoad, float delayTime);

  // Set when the loading routine finished all of its frames (the map is shown).
  bool LoadingFinished() const { return loadingFinished; }
  // The message of the start-up step that failed, if one did.
  const std::optional<std::string>& StartupError() const { return startupError; }

private:
  // Writes the save only from a game whose start-up finished.
  bool SaveIfStarted(const std::string& reason);

  bool loadingFinished = false;
  std::optional<std::string> startupError;
};

}  // namespace siege

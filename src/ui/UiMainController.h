// UiMainController: the main menu (Panel_Main). It shows the gold, the start
// and start-with-advertisement buttons, the advertisement task with its
// progress, and the ways to the power-up screen, the skin shop, the settings
// and the gold reward; it turns the showcase model by drag and runs the
// back-to-menu tasks on every open. Opened by the game root at start-up and
// whenever the player comes back to the menu.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiProgressBar.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IMainMenuPorts.h"
#include "src/ui/UiModelSlideEffect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace siege {

class UiMainController : public BaseUi {
public:
  // Guide and camera numbers this window uses (GuideType, CameraType, MaskType).
  static constexpr int GuideFirstGame = 1;
  static constexpr int GuideTwoGame = 2;
  static constexpr int GuideIntensify = 3;
  static constexpr int GuideGetSkin = 5;
  static constexpr int GuideEvaluate = 6;
  static constexpr int CameraSkinShop = 2;
  static constexpr int MaskBox = 1;
  static constexpr int GuideTaskUses = 6;
  static constexpr int FlyGoldCount = 7;
  static constexpr int LevelSignText = 100020;
  static constexpr float FlyDelaySeconds = 0.5f;
  static constexpr float GoldCountSeconds = 1.0f;
  static constexpr float AdStartLockSeconds = 1.0f;
  static constexpr int NoAdToast = 100055;
  static constexpr float LogoScale = 0.35f;
  static constexpr glm::vec3 LogoPosition{0.0f, 2.26f, -1.8f};

  UiMainController();
  ~UiMainController() override;

  int64_t curGold = 0;
  std::string adName = "StartGame";
  engine::Event<> StartGame;
  engine::UiController* ADMask = nullptr;
  engine::UiController* hint = nullptr;
  engine::UiTransition* Shank = nullptr;
  engine::ObjectRef logo;
  UiModelSlideEffect slideEffect;

  engine::UiComponent* Com_Start = nullptr;
  engine::UiButton* Btn_Start = nullptr;
  engine::UiButton* Btn_AdStart = nullptr;
  engine::UiButton* Btn_Setting = nullptr;
  engine::UiButton* Btn_Gold = nullptr;
  engine::UiLoader* Loader_Gold = nullptr;
  // The level the start button plays, above it.
  engine::UiText* Text_LevelSign = nullptr;
  engine::UiText* Text_Addition = nullptr;
  engine::UiButton* Btn_AdTask = nullptr;
  engine::UiProgressBar* Pro_TaskRate = nullptr;
  engine::UiButton* Btn_PowerUp = nullptr;
  engine::UiButton* Btn_Clothes = nullptr;
  engine::UiList* List_Level = nullptr;
  engine::UiGraph* Graph_Touch = nullptr;

  // The services the menu reads and calls; the defaults do nothing.
  static void SetPorts(std::shared_ptr<IMainMenuPorts> value);
  static IMainMenuPorts& Ports();

  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;
  void AddGuide() override;
  void DoGuide(int guideType, int step) override;

  void RefreshGold();
  void SetGoldNub();
  void RefreshAdTask();
  void CheckHaveAD();
  void CheckWebTime();
  void RefreshMainUi();
  void ShowLogo(bool isShow);
  bool ShowFlyItem();
  bool StartGuide();
  void OverIntensify();

  void Btn_StartDown(engine::UiEventContext& context);
  void Btn_AdStartDown(engine::UiEventContext& context);
  void Btn_PowerUpDown(engine::UiEventContext& context);
  void Btn_SettingDown(engine::UiEventContext& context);
  void Btn_GoldDown(engine::UiEventContext& context);
  void Btn_ClothesDown(engine::UiEventContext& context);
  void Btn_AdTaskDown(engine::UiEventContext& context);

protected:
  void OnInit() override;

private:
  void PlainStart();
  void StepTwoGame();
  void CreateLogo();
  void FillLevelList();
  void RefreshLevelSign();
  void SubscribeClicks(bool add);
  void EndGoldCount();

  bool webTimeWatched = false;
  engine::TweenHandle goldCount;
};

}  // namespace siege

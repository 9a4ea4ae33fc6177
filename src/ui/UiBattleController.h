// UiBattleController: the battle HUD (Panel_Battle): the level caption, the
// pause and camera-view buttons, the full-screen touch area that feeds the
// map's touch handling, the finger trail and the strength bar that splits 520
// units among the sides by their soldiers. Opened when the camera reaches the
// battle view, closed when the battle is left; the bar is redrawn every frame.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiObjectWrapper.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IBattleHudPorts.h"

#include <map>
#include <memory>

namespace siege {

class UiBattleController : public BaseUi {
public:
  static constexpr int FirstSide = 1;  // GroupType One; Zero (neutral) has no segment
  static constexpr int LastSide = 6;
  static constexpr float OffScreen = -2000.0f;
  static constexpr int CameraBattleModel0 = 3;
  static constexpr int CameraBattleModel1 = 4;
  static constexpr int GuideFirstGame = 1;
  static constexpr int LevelCaptionText = 100020;

  engine::UiButton* Btn_Pause = nullptr;
  engine::UiButton* Btn_Camera = nullptr;
  engine::UiGraph* Graph_TouchArea = nullptr;
  engine::UiText* Text_LevelIndex = nullptr;
  // The banner with the level's name as its title and its tip wrapped below.
  engine::UiComponent* Com_LevelIntro = nullptr;
  engine::UiText* Text_IntroName = nullptr;
  engine::UiText* Text_IntroTip = nullptr;
  engine::UiComponent* Com_PlayerPoints = nullptr;
  engine::UiComponent* Com_PointsValue = nullptr;
  std::map<int, engine::UiComponent*> uiPointsDatas;
  int _defaultWidth = 520;
  int _startPosx = 0;
  engine::UiGraph* Effect = nullptr;
  std::shared_ptr<engine::UiObjectWrapper> _wrapper;
  engine::ObjectRef _touchEffect;

  ~UiBattleController() override;

  static void SetPorts(std::shared_ptr<IBattleHudPorts> value);
  static IBattleHudPorts& Ports();

  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void AddEvent() override;
  void DelEvent() override;
  void AddGuide() override;
  void OnUpdate() override;

  void ShowBtn_Pause(bool show);
  // The banner with the level's name and tip as the battle opens; it fades by itself.
  void ShowLevelIntro();
  // The banner for two language texts (0 = none); hidden when both are empty.
  void ShowLevelIntro(int nameText, int tipText);
  // The first-game tutorial drops the hook that hides the pause button once it no longer needs it.
  void RemoveFirstGameHook();
  void SetUiPointsData(int side, float x, float width);
  void RenderPointsUi();
  void HideTouchEffect();
  // Keeps the trail on its wrapper, and out of the scene while the wrapper is parked off screen.
  void SyncTouchEffect();
  // The wrapped finger trail object; null before the first open and after a close.
  engine::Object* TouchEffect() const { return _touchEffect.Get(); }

  void Btn_OptionsDown(engine::UiEventContext& context);
  void Btn_CameraDown(engine::UiEventContext& context);

protected:
  void OnInit() override;

private:
  void DoFirstGame();
  void TouchAreaBegin(engine::UiEventContext& context);
  void TouchAreaMove(engine::UiEventContext& context);
  void TouchAreaEnd(engine::UiEventContext& context);
  // The finger trail follows a finger on the touch area and is parked off screen otherwise.
  void MoveTouchEffect(glm::vec2 rootPosition, bool startOver);
};

}  // namespace siege

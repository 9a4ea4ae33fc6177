// BattleHudPorts: the battle HUD's view of the battle: the sides' strength,
// colours and pause rule from the battle session, the level caption, the
// camera, the first-game guide, and the map's touch handling, which the
// full-screen touch area drives through the battle's BattleTouchArea.
#pragma once

#include "src/battle/InputController.h"
#include "src/ui/IBattleHudPorts.h"

namespace siege {

class BattleHudPorts : public IBattleHudPorts {
public:
  std::vector<std::pair<int, int>> GetGroupsPoints(int& total) const override;
  engine::UiColor GetGroupColor(int side) const override;
  bool ShowBtn_Pause() const override;
  void SetShowBtn_Pause(bool show) override;
  int LevelIndex() const override;
  int LevelNameText() const override;
  int LevelTipText() const override;

  bool CameraOnChange() const override;
  int FVCamera() const override;
  void SetCamera(int cameraType) override;

  bool IsGuideOver(int guideType) const override;
  bool IsGuideRunning(int guideType) const override;

  void TouchAreaBegin(engine::UiEventContext& context) override;
  void TouchAreaMove(engine::UiEventContext& context) override;
  void TouchAreaEnd(engine::UiEventContext& context) override;
  engine::Object* LoadTouchEffect() override;
  glm::vec3 RootToGround(glm::vec2 rootPoint) const override;

  const BattleTouchArea& Touch() const { return touch; }

private:
  // A touch that began before the battle's input existed is ignored to its end.
  bool touching = false;
  BattleTouchArea touch;
};

}  // namespace siege

// IBattleHudPorts: what the battle HUD reads and asks of the battle services
// (sides' soldier counts and colours, whether the pause button may show, the
// level caption, the camera views, the first-game guide, the map's touch
// handling and the finger trail). Sides, camera views and guides are their
// numbers (GroupType, CameraType, GuideType). The defaults stand for a battle
// with nothing in it.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

#include <utility>
#include <vector>

namespace siege {

class IBattleHudPorts {
public:
  virtual ~IBattleHudPorts() = default;

  // (side, soldiers in its towers) in the opponents' list order, the player first; total is their sum.
  virtual std::vector<std::pair<int, int>> GetGroupsPoints(int& total) const {
    total = 0;
    return {};
  }
  virtual engine::UiColor GetGroupColor(int /*side*/) const { return engine::UiColor(1.0f); }
  virtual bool ShowBtn_Pause() const { return true; }
  virtual void SetShowBtn_Pause(bool /*show*/) {}
  virtual int LevelIndex() const { return 1; }
  // Language ids of the running level's name and tip; 0 when it has none.
  virtual int LevelNameText() const { return 0; }
  virtual int LevelTipText() const { return 0; }

  virtual bool CameraOnChange() const { return false; }
  virtual int FVCamera() const { return 3; }
  virtual void SetCamera(int /*cameraType*/) {}

  virtual bool IsGuideOver(int /*guideType*/) const { return true; }
  virtual bool IsGuideRunning(int /*guideType*/) const { return false; }

  virtual void TouchAreaBegin(engine::UiEventContext& /*context*/) {}
  virtual void TouchAreaMove(engine::UiEventContext& /*context*/) {}
  virtual void TouchAreaEnd(engine::UiEventContext& /*context*/) {}
  // The trail object "TouchEffect" of the UiEffect bundle, or null.
  virtual engine::Object* LoadTouchEffect() { return nullptr; }
  // Where on the battle's ground a point of the UI root lies under the battle camera.
  virtual glm::vec3 RootToGround(glm::vec2 /*rootPoint*/) const { return glm::vec3(0.0f); }
};

}  // namespace siege

// IMainMenuPorts: what the main menu reads and asks of the services outside
// the UI (gold, the advertisement task, advertisements, the battle start,
// guides, the camera, the showcase model). Guide and camera kinds are their
// numbers (GuideType, CameraType). The defaults stand for a fresh player with
// no advertisement, no guide and no network time.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace siege {

class IMainMenuPorts {
public:
  virtual ~IMainMenuPorts() = default;

  virtual int64_t Gold() const { return 0; }
  virtual bool IsFlyGold() const { return false; }
  virtual void SetFlyGold(bool /*value*/) {}
  virtual bool CheckNewPlayer() const { return false; }

  virtual bool IsWebTimeKnown() const { return false; }
  virtual bool CheckHaveADTask() const { return false; }
  virtual bool CanGetReward() const { return false; }
  virtual int GetCurAdTaskMaxRate() const { return 0; }
  virtual int CurRate() const { return 0; }
  virtual int GetCurTaskGoldRewardNumber() const { return 0; }

  virtual bool IsHaveAd(const std::string& /*place*/) const { return false; }
  virtual void ShowAd(const std::string& /*place*/, std::function<void(bool)> /*done*/) {}

  virtual void SetIsADStart(bool /*value*/) {}
  virtual void ClearPauseCode() {}
  virtual void LoadBattle() {}
  // True when the camera accepts the move.
  virtual bool SetCamera(int /*cameraType*/) { return true; }
  virtual engine::Object* ShowcaseModel() { return nullptr; }
  virtual std::vector<int> LevelIds() const { return {}; }
  // The number shown for the level the start button plays.
  virtual int LevelIndex() const { return 1; }
  // The build's area setting: 0 shows the Chinese logo.
  virtual int Area() const { return 0; }

  virtual bool HaveGuide() const { return false; }
  virtual bool IsGuideOver(int /*guideType*/) const { return true; }
  virtual bool StartGuide(int /*guideType*/, bool /*skipInGuide*/) { return false; }
  virtual bool DoStepGuide(int /*guideType*/, const std::vector<int>& /*stepCodes*/) { return false; }
  virtual bool MarkGuideLearnt(int /*guideType*/) { return false; }
  virtual void ShowMask(engine::UiNode* /*target*/, int /*maskType*/) {}
};

}  // namespace siege

// MainMenuPorts: the main menu's view of the game: gold and the advertisement
// task from the player data, advertisements through the SDK facade, the
// battle start through the root object and the battle session, guides,
// camera and showcase model from their services.
#pragma once

#include "src/ui/IMainMenuPorts.h"

namespace siege {

class MainMenuPorts : public IMainMenuPorts {
public:
  int64_t Gold() const override;
  bool IsFlyGold() const override;
  void SetFlyGold(bool value) override;
  bool CheckNewPlayer() const override;

  bool IsWebTimeKnown() const override;
  bool CheckHaveADTask() const override;
  bool CanGetReward() const override;
  int GetCurAdTaskMaxRate() const override;
  int CurRate() const override;
  int GetCurTaskGoldRewardNumber() const override;

  bool IsHaveAd(const std::string& place) const override;
  void ShowAd(const std::string& place, std::function<void(bool)> done) override;

  void SetIsADStart(bool value) override;
  void ClearPauseCode() override;
  void LoadBattle() override;
  bool SetCamera(int cameraType) override;
  engine::Object* ShowcaseModel() override;
  std::vector<int> LevelIds() const override;
  int LevelIndex() const override;
  int Area() const override;

  bool HaveGuide() const override;
  bool IsGuideOver(int guideType) const override;
  bool StartGuide(int guideType, bool skipInGuide) override;
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override;
  bool MarkGuideLearnt(int guideType) override;
  void ShowMask(engine::UiNode* target, int maskType) override;
};

}  // namespace siege

// UiBattleWindow: the battle's view of the window manager. The battle opens,
// closes and asks about its windows through this; each call goes to
// UiServices with the layer, package and animation the window is opened with.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class UiBattleWindow : public IBattleWindow {
public:
  void OpenPanelBattle() override;
  void ClosePanelBattle() override;
  bool IsPanelBattleOpen() const override;
  void OpenPanelMain() override;
  void ClosePanelMain() override;
  bool IsPanelMainOpen() const override;
  void RefreshMainUi() override;
  bool IsPanelSettingOpen() const override;
  void RefreshSettingState() override;
  void OpenVictor(bool victory) override;
  void OpenGoldReward(int type, bool victory) override;
  void ShowToast(int languageId) override;
  void SetPauseButtonVisible(bool visible) override;
  std::shared_ptr<IBuildMegView> CreateBuildMegView(const Com_BuildMeg& widget) override;
};

}  // namespace siege

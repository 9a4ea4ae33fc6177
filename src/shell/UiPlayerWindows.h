// UiPlayerWindows: the player services' calls into the windows, answered by
// the window manager: the main menu's task display and flying gold, the gold
// reward and upgrade-offer windows, toasts, the UI's touch switch and the
// power-up window's refresh. The guide overlay's calls keep doing nothing
// until the guide windows exist.
#pragma once

#include "src/player/IPlayerWindows.h"

namespace siege {

class UiPlayerWindows : public NullPlayerWindows {
public:
  bool IsMainMenuOpen() override;
  bool IsPowerUpOpen() override;
  void RefreshAdTask() override;
  void ShowFlyItem() override;
  void OpenGoldReward(int type, bool state) override;
  void ShowToast(int textId) override;
  void SetTouchable(bool touchable) override;
  void OpenUpgrades() override;
  void RefreshPowerUp() override;
};

}  // namespace siege

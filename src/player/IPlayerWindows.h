// IPlayerWindows: the window calls the player services make (reward and
// upgrade windows, toasts, the main menu's displays, the guide overlay and
// help book). The window manager plugs in the real windows; NullPlayerWindows
// stands in with no windows open.
#pragma once

#include "src/player/GuideTypes.h"

#include <glm/vec3.hpp>

#include <string>

namespace siege {

class IPlayerWindows {
public:
  virtual ~IPlayerWindows() = default;

  virtual bool IsMainMenuOpen() = 0;
  virtual bool IsPowerUpOpen() = 0;
  // Main menu: the advertisement-task display and the flying gold.
  virtual void RefreshAdTask() = 0;
  virtual void ShowFlyItem() = 0;
  // UiServices.OpenGoldReward(type, state) on the Low layer.
  virtual void OpenGoldReward(int type, bool state) = 0;
  virtual void ShowToast(int textId) = 0;
  virtual void SetTouchable(bool touchable) = 0;
  virtual void OpenUpgrades() = 0;
  virtual void RefreshPowerUp() = 0;
  // Guide overlay and help book.
  virtual void OpenHelpBook(int page) = 0;
  virtual void ShowHand(const glm::vec3& start, const glm::vec3& end) = 0;
  virtual void CloseHand() = 0;
  virtual void UseObstruct(bool on) = 0;
  virtual void RemoveFirstGameHook() = 0;
  virtual void OpenEvaluate(int titleId, int descriptionId, int buttonId) = 0;
};

class NullPlayerWindows : public IPlayerWindows {
public:
  bool IsMainMenuOpen() override { return false; }
  bool IsPowerUpOpen() override { return false; }
  void RefreshAdTask() override {}
  void ShowFlyItem() override {}
  void OpenGoldReward(int, bool) override {}
  void ShowToast(int) override {}
  void SetTouchable(bool) override {}
  void OpenUpgrades() override {}
  void RefreshPowerUp() override {}
  void OpenHelpBook(int) override {}
  void ShowHand(const glm::vec3&, const glm::vec3&) override {}
  void CloseHand() override {}
  void UseObstruct(bool) override {}
  void RemoveFirstGameHook() override {}
  void OpenEvaluate(int, int, int) override {}
};

}  // namespace siege

// PlayerWindows: the player services' window calls answered by the real
// windows: the main menu's displays, the reward, upgrade and power-up windows,
// toasts, and the tutorial's overlay (hand, blocker), help book and rating
// prompt.
#pragma once

#include "src/player/IPlayerWindows.h"

namespace siege {

class PlayerWindows : public IPlayerWindows {
public:
  // The hint next to the hand: a drag between towers, a swipe across a road.
  static constexpr int DragTipText = 100252;
  static constexpr int CutTipText = 100253;
  // FunctionIndex of the first game's cutting gesture.
  static constexpr int CutGestureIndex = 7;

  // The guide service's DoGuide broadcast handed to every open window (each points at its own
  // button in BaseUi::DoGuide); bound once at start-up.
  static void ForwardDoGuide(GuideType type, int step);

  bool IsMainMenuOpen() override;
  bool IsPowerUpOpen() override;
  void RefreshAdTask() override;
  void ShowFlyItem() override;
  void OpenGoldReward(int type, bool state) override;
  void ShowToast(int textId) override;
  void SetTouchable(bool touchable) override;
  void OpenUpgrades() override;
  void RefreshPowerUp() override;
  void OpenHelpBook(int page) override;
  void ShowHand(const glm::vec3& start, const glm::vec3& end) override;
  void CloseHand() override;
  void UseObstruct(bool on) override;
  void RemoveFirstGameHook() override;
  void OpenEvaluate(int titleId, int descriptionId, int buttonId) override;
};

}  // namespace siege

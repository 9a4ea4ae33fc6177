// UiRoot: the top of the UI tree. It holds the windows by sorting order (the
// layers), the modal layer under the topmost modal window, toasts and other
// free components, and the global touch switch (its own touchable flag). Its
// size is the game area in design units: 750 wide, scaled to the window by
// width. The UI system updates and draws it; windows show and hide through it.
#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class UiGraph;
class UiWindow;

class UiRoot : public UiComponent {
public:
  static UiRoot& Instance();
  static bool Exists();

  UiRoot();

  // Screen pixels per design unit (the game area's width over 750).
  float ContentScale() const;
  // Follows the game area; called every frame by the UI system.
  void RefreshSize();
  glm::vec2 ScreenToRoot(glm::vec2 screen) const { return screen / ContentScale(); }

  // Puts the window on the root among its sorting order; HideWindowImmediately takes it off.
  void ShowWindow(UiWindow& window);
  void HideWindowImmediately(UiWindow& window);
  // Moves the modal layer under the topmost showing modal window, or away when there is none.
  void AdjustModalLayer();
  bool HasModalWindow() const;
  UiGraph& ModalLayer() { return *modalLayer; }

  // The topmost visible, touchable node under a root-space point. While the touch switch is off
  // only the exempt layer answers.
  UiNode* HitTest(glm::vec2 rootPoint);
  // A full-screen layer of an outside service (the advertisement) that keeps taking touches while
  // the switch is off: the game's own locks must not freeze the only way out of it. Null clears it.
  void SetSwitchExempt(const std::shared_ptr<UiComponent>& layer) { switchExempt = layer; }

  // Black at 0.6: dims what lies behind a modal window.
  UiColor modalLayerColor{0.0f, 0.0f, 0.0f, 0.6f};
  // Clicking a window does not reorder it; kept as a switch for completeness.
  bool bringWindowToFrontOnClick = false;

private:
  std::shared_ptr<UiGraph> modalLayer;
  std::weak_ptr<UiComponent> switchExempt;
};

}  // namespace engine

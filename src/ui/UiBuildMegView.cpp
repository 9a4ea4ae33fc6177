/*
 * Shows a widget's view at a world point inside the battle window's pane. Follow takes the point
 * through screen and root coordinates to the pane's own, and remembers the last placement so that
 * an unchanged one is not set again. When the point cannot be placed, the view is hidden and not
 * left at its old spot.
 */
#include "src/ui/UiBuildMegView.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiServices.h"

#include <utility>

namespace siege {

UiBuildMegView::UiBuildMegView(const Com_BuildMeg& buildMeg, std::shared_ptr<Com_BuildMegView> megView)
    : widget(buildMeg), view(std::move(megView)) {}

void UiBuildMegView::SetData() {
  view->SetData(*this);
  // A side change recolours the dots in use.
  for (int i = 0; i < Com_BuildMegView::DotCount; ++i) view->SyncExitState(i);
}

void UiBuildMegView::Follow(const glm::vec3& world) {
  UiBattleController* hud = nullptr;
  engine::UiComponent* pane = nullptr;
  if (engine::HasService<UiServices>() && engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud))
    pane = hud->ContentPane();
  if (!pane || !engine::FindService<CameraController>() || !engine::UiRoot::Exists()) {
    Hide();
    return;
  }
  const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(world);
  // A depth of zero or less means the point is not in front of the camera, so its screen position
  // is of no use.
  if (screen.z <= 0.0f) {
    Hide();
    return;
  }
  // Also covers a battle window that was closed and reopened: the view moves over to the new pane.
  if (view->Parent() != pane) {
    view->RemoveFromParent();
    // Under the window's own buttons and bars.
    pane->AddChildAt(view, 0);
    view->SetPivot(0.5f, 1.0f, true);
    // Forces a placement below, even if the view returns to the same pane with point and matrix
    // unchanged.
    placedPane = nullptr;
  }
  const glm::vec2 global = engine::UiRoot::Instance().ScreenToRoot(glm::vec2(screen.x, screen.y));
  const glm::mat3 paneMatrix = pane->GlobalMatrix();
  if (placedPane != pane || global != placedAt || paneMatrix != placedIn) {
    // The inverse matrix takes root coordinates into the pane; the 1 as third component makes the
    // pane's offset count.
    const glm::vec2 local = glm::vec2(glm::inverse(paneMatrix) * glm::vec3(global, 1.0f));
    view->SetXY(local.x, local.y);
    placedPane = pane;
    placedAt = global;
    placedIn = paneMatrix;
  }
  view->SetVisible(true);
}

void UiBuildMegView::Hide() { view->SetVisible(false); }

engine::UiColor UiBuildMegView::SideColor() const {
  return engine::Service<BattleServices>().GetGroupColor(widget.Group(), 0);
}

}  // namespace siege

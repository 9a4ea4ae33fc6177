#include "src/shell/BackKey.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleServices.h"
#include "src/ui/UiServices.h"

#include <deque>

namespace siege {
namespace {

constexpr const char* CloseButton = "Btn_Close";

// Presses a button the way a finger's click reaches its listeners, sound included.
bool PressButton(engine::UiNode* button) {
  if (button == nullptr || !button->OnStage() || !button->VisibleInHierarchy() || !button->Touchable()) return false;
  engine::UiEventContext context;
  context.sender = button;
  context.initiator = button;
  context.position = engine::UiAutomation::CentreOf(*button);
  button->onClick.Invoke(context);
  return true;
}

engine::UiNode* FindShown(const engine::UiComponent& start, const std::string& name) {
  std::deque<const engine::UiComponent*> queue{&start};
  while (!queue.empty()) {
    const engine::UiComponent* component = queue.front();
    queue.pop_front();
    for (const auto& child : component->Children()) {
      if (!child->VisibleInHierarchy()) continue;
      if (child->name == name) return child.get();
      if (auto* nested = dynamic_cast<const engine::UiComponent*>(child.get())) queue.push_back(nested);
    }
  }
  return nullptr;
}

}  // namespace

bool BackKey::PauseBattle() {
  if (!engine::HasService<BattleServices>() || !engine::Service<BattleServices>().IsInScene(GameType::Battle))
    return false;
  // A result, a guide, the camera or the pause window itself already holds a paused battle.
  if (engine::Service<BattleServices>().IsPause()) return false;
  if (!engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle)) return false;
  if (engine::UiAutomation::IsShown(UiAdOverlay::PanelName)) return false;
  return PressButton(engine::UiAutomation::Find("Panel_Battle/Btn_Pause"));
}

bool BackKey::Press() {
  if (PauseBattle()) return true;
  if (!engine::UiRoot::Exists()) return false;
  const auto& windows = engine::UiRoot::Instance().Children();
  // Children are kept by sorting order, so the topmost dialog is the last one with a close button.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    auto* window = dynamic_cast<const engine::UiComponent*>(it->get());
    if (window == nullptr || !window->VisibleInHierarchy()) continue;
    if (PressButton(FindShown(*window, CloseButton))) return true;
  }
  return false;
}

}  // namespace siege

/*
 * Keeps one page of a component selected and, when it changes, has the component apply its gears
 * before listeners are told, so they see the new look.
 */
#include "engine/ui/UiController.h"

#include "engine/ui/UiComponent.h"

namespace engine {

UiController::UiController(UiComponent& ownerComponent, std::string controllerName, std::vector<std::string> pageNames)
    : owner(&ownerComponent), name(std::move(controllerName)), pages(std::move(pageNames)) {}

void UiController::SetSelectedIndex(int index) {
  // A new controller already stands on page 0, so selecting 0 on it applies no gears and tells
  // nobody.
  if (index < 0 || index >= PageCount() || index == selected) return;
  previous = selected;
  selected = index;
  owner->ApplyController(*this);
  onChanged.Invoke(*this);
}

std::string UiController::SelectedPage() const {
  // A controller without pages gives an empty name.
  return selected >= 0 && selected < PageCount() ? pages[static_cast<size_t>(selected)] : std::string();
}

// An unknown name leaves the page as it was, which UiButton::ShowState relies on; with duplicate
// names the first wins.
void UiController::SetSelectedPage(const std::string& pageName) {
  for (int i = 0; i < PageCount(); ++i) {
    if (pages[static_cast<size_t>(i)] == pageName) {
      SetSelectedIndex(i);
      return;
    }
  }
}

}  // namespace engine

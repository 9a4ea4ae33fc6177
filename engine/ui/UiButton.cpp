/*
 * Tracks whether a button is pressed or selected and shows it. The touch handlers and SetSelected
 * change a flag and then call ShowState, which turns both flags into one controller page. Title
 * and icon are stored as well as handed to the children, so values set before the children exist
 * are applied in OnConstructed.
 */
#include "engine/ui/UiButton.h"

#include "engine/ui/UiController.h"

namespace engine {
namespace {
constexpr const char* StateController = "button";
constexpr const char* UpPage = "up";
constexpr const char* DownPage = "down";
constexpr const char* SelectedPage = "selected";
}  // namespace

UiButton::UiButton() = default;

std::string UiButton::Text() const {
  if (UiNode* child = GetChild("title")) return child->Text();
  return title;
}

void UiButton::SetText(const std::string& value) {
  title = value;
  if (UiNode* child = GetChild("title")) child->SetText(value);
}

std::string UiButton::Icon() const { return icon; }

void UiButton::SetIcon(const std::string& url) {
  icon = url;
  if (UiNode* child = GetChild("icon")) child->SetIcon(url);
}

void UiButton::SetSelected(bool value) {
  // A common button cannot be selected, so `mode` must be set before this is called.
  if (mode == UiButtonMode::Common) return;
  selected = value;
  ShowState();
}

void UiButton::OnConstructed() {
  if (!title.empty()) SetText(title);
  if (!icon.empty()) SetIcon(icon);
  ShowState();
}

void UiButton::ShowState() {
  UiController* controller = GetController(StateController);
  if (controller == nullptr) return;
  if (pressed) {
    controller->SetSelectedPage(DownPage);
  } else if (selected) {
    controller->SetSelectedPage(SelectedPage);
    // SetSelectedPage ignores a name the controller lacks, so reading the page back shows whether
    // "selected" exists; if not, the down look stands in.
    if (controller->SelectedPage() != SelectedPage) controller->SetSelectedPage(DownPage);
  } else {
    controller->SetSelectedPage(UpPage);
  }
}

void UiButton::TouchBeganInternal(UiEventContext& /*context*/) {
  // A second touch would otherwise store the dipped scale as the rest scale, and the button would
  // stay at 0.94 after release.
  if (pressed) return;
  pressed = true;
  if (GetController(StateController) == nullptr) {
    restScale = Scale();
    SetScale(restScale.x * PressedScale, restScale.y * PressedScale);
  }
  ShowState();
}

void UiButton::TouchEndedInternal(UiEventContext& /*context*/) {
  if (!pressed) return;
  pressed = false;
  if (GetController(StateController) == nullptr) SetScale(restScale.x, restScale.y);
  ShowState();
}

void UiButton::ClickedInternal(UiEventContext& /*context*/) {
  // A check button flips, while a radio button stays selected when clicked again. Both change
  // before the sound hook runs, so the hook sees the new state.
  if (mode == UiButtonMode::Check) SetSelected(!selected);
  if (mode == UiButtonMode::Radio) SetSelected(true);
  if (playClickSound && clickSoundHook) clickSoundHook(*this);
}

}  // namespace engine

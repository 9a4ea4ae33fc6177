/*
 * Turns the player services' requests into calls on the real windows, found by their id at each
 * call and never stored, since a window may close between two calls. Requests that refresh a
 * window do nothing while it is closed; those that show something open it. The tutorial overlay
 * follows both ways: ShowHand and switching the blocker on open it if needed, CloseHand and
 * switching the blocker off use it only if it is open already.
 */
#include "src/shell/PlayerWindows.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/config/LanguageHelper.h"
#include "src/player/GuideService.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiEvaluateController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"

#include <vector>

namespace siege {
namespace {

// Reuses the open overlay and opens one only if there is none, so a second hint does not stack a
// second overlay. Callers still test the result for null.
UiGuideController* OpenOverlay() {
  UiGuideController* overlay = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay)) return overlay;
  return UiGuideController::Open();
}

// Looks without opening: the pointer starts as null and stays so when no overlay is found.
UiGuideController* OpenedOverlay() {
  UiGuideController* overlay = nullptr;
  engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay);
  return overlay;
}

}  // namespace

void PlayerWindows::ForwardDoGuide(GuideType type, int step) {
  // A guide step can be broadcast while no UI services are registered; it is then dropped.
  if (!engine::HasService<UiServices>()) return;
  // A window's answer may open or close others; the open ones are taken first.
  std::vector<UiEnum> open;
  for (UiEnum id : AllUiEnums()) {
    if (engine::Service<UiServices>().IsWindowOpen(id)) open.push_back(id);
  }
  for (UiEnum id : open) {
    BaseUi* window = nullptr;
    // Looked up again because an earlier window's answer may have closed this one since the list
    // was taken. A window opened during the loop is not on the list and does not get this step.
    if (engine::Service<UiServices>().TryGetOpeningWindow(id, window) && window->IsShowing()) {
      window->DoGuide(static_cast<int>(type), step);
    }
  }
}

bool PlayerWindows::IsMainMenuOpen() { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main); }

bool PlayerWindows::IsPowerUpOpen() { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }

void PlayerWindows::RefreshAdTask() {
  UiMainController* menu = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshAdTask();
}

void PlayerWindows::ShowFlyItem() {
  UiMainController* menu = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->ShowFlyItem();
}

void PlayerWindows::OpenGoldReward(int type, bool state) {
  engine::Service<UiServices>().OpenGoldReward(type, state, UiLayer::Low);
}

void PlayerWindows::ShowToast(int textId) {
  // The text is resolved at the call, so the toast receives finished words and not an id.
  engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(textId));
}

void PlayerWindows::SetTouchable(bool touchable) { engine::UiRoot::Instance().SetTouchable(touchable); }

void PlayerWindows::OpenUpgrades() {
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Upgrades, UiLayer::Low, UiPackageEnum::Main, true,
                                           WindowAnimationType::Scale);
}

void PlayerWindows::RefreshPowerUp() {
  UiPowerUpController* powerUp = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_PowerUp, powerUp)) powerUp->RefreshData();
}

void PlayerWindows::OpenHelpBook(int page) { engine::Service<UiServices>().OpenHandBook(page, true); }

void PlayerWindows::ShowHand(const glm::vec3& start, const glm::vec3& end) {
  UiGuideController* overlay = OpenOverlay();
  if (overlay == nullptr) return;
  const GuideStepMeg* step = engine::Service<GuideService>().CurrentStep();
  // All three conditions are needed: FunctionIndex 7 marks the cut only within the first game's
  // guide, so the same index in another guide, or no current step at all, gives the drag hint.
  const bool cut = step != nullptr && engine::Service<GuideService>().MyGuideType == GuideType::FirstGame &&
                   step->FunctionIndex == CutGestureIndex;
  overlay->ShowHand(start, end, cut);
  // Asked after ShowHand, whose outcome decides it: without a moving hand the tip is left as it
  // was.
  if (overlay->IsHandMoving()) overlay->SetTip(LanguageHelper::GetLanguage(cut ? CutTipText : DragTipText));
}

void PlayerWindows::CloseHand() {
  if (UiGuideController* overlay = OpenedOverlay()) overlay->CloseHand();
}

// Switching off must not open an overlay just to clear its blocker, so the two directions fetch it
// differently.
void PlayerWindows::UseObstruct(bool on) {
  UiGuideController* overlay = on ? OpenOverlay() : OpenedOverlay();
  if (overlay != nullptr) overlay->UseObstruct(on);
}

void PlayerWindows::RemoveFirstGameHook() {
  UiBattleController* hud = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->RemoveFirstGameHook();
}

void PlayerWindows::OpenEvaluate(int titleId, int descriptionId, int buttonId) {
  // The cast gives null both when no window was opened and when it is of another type; the texts
  // are then not set.
  auto* prompt = dynamic_cast<UiEvaluateController*>(engine::Service<UiServices>().OpenWindow(
      UiEnum::Panel_Evaluate, UiLayer::Low, UiPackageEnum::Public, false, WindowAnimationType::None));
  if (prompt == nullptr) return;
  // The first argument is the function itself, handed over as the prompt's action and not called
  // here.
  prompt->SetEvaluateData(&UiEvaluateController::OpenRatingPageAndLock, LanguageHelper::GetLanguage(titleId),
                          LanguageHelper::GetLanguage(descriptionId), LanguageHelper::GetLanguage(buttonId));
}

}  // namespace siege

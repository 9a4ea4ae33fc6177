#include "src/shell/PlayerWindows.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/config/LanguageHelper.h"
#include "src/player/GuideService.h"
#include "src/ui/UIBattleController.h"
#include "src/ui/UIEvaluateController.h"
#include "src/ui/UIGuideController.h"
#include "src/ui/UIMainController.h"
#include "src/ui/UIPowerUpController.h"
#include "src/ui/UIServices.h"

#include <vector>

namespace siege {
namespace {

UIGuideController* OpenOverlay() {
  UIGuideController* overlay = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay)) return overlay;
  return UIGuideController::Open();
}

UIGuideController* OpenedOverlay() {
  UIGuideController* overlay = nullptr;
  engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay);
  return overlay;
}

}  // namespace

void PlayerWindows::ForwardDoGuide(GuideType type, int step) {
  if (!engine::HasService<UIServices>()) return;
  // A window's answer may open or close others; the open ones are taken first.
  std::vector<UiEnum> open;
  for (UiEnum id : AllUiEnums()) {
    if (engine::Service<UIServices>().IsWindowOpen(id)) open.push_back(id);
  }
  for (UiEnum id : open) {
    BaseUi* window = nullptr;
    if (engine::Service<UIServices>().TryGetOpeningWindow(id, window) && window->IsShowing()) {
      window->DoGuide(static_cast<int>(type), step);
    }
  }
}

bool PlayerWindows::IsMainMenuOpen() { return engine::Service<UIServices>().IsWindowOpen(UiEnum::Panel_Main); }

bool PlayerWindows::IsPowerUpOpen() { return engine::Service<UIServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }

void PlayerWindows::RefreshAdTask() {
  UIMainController* menu = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshAdTask();
}

void PlayerWindows::ShowFlyItem() {
  UIMainController* menu = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->ShowFlyItem();
}

void PlayerWindows::OpenGoldReward(int type, bool state) {
  engine::Service<UIServices>().OpenGoldReward(type, state, UiLayer::Low);
}

void PlayerWindows::ShowToast(int textId) {
  engine::Service<UIServices>().ShowToast(LanguageHelper::GetLanguage(textId));
}

void PlayerWindows::SetTouchable(bool touchable) { engine::UiRoot::Instance().SetTouchable(touchable); }

void PlayerWindows::OpenUpgrades() {
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Upgrades, UiLayer::Low, UiPackageEnum::Main, true,
                                           WindowAnimationType::Scale);
}

void PlayerWindows::RefreshPowerUp() {
  UIPowerUpController* powerUp = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_PowerUp, powerUp)) powerUp->RefreshData();
}

void PlayerWindows::OpenHelpBook(int page) { engine::Service<UIServices>().OpenHandBook(page, true); }

void PlayerWindows::ShowHand(const glm::vec3& start, const glm::vec3& end) {
  UIGuideController* overlay = OpenOverlay();
  if (overlay == nullptr) return;
  const GuideStepMeg* step = engine::Service<GuideService>().CurrentStep();
  const bool cut = step != nullptr && engine::Service<GuideService>().MyGuideType == GuideType::FirstGame &&
                   step->FunctionIndex == CutGestureIndex;
  overlay->ShowHand(start, end, cut);
  if (overlay->IsHandMoving()) overlay->SetTip(LanguageHelper::GetLanguage(cut ? CutTipText : DragTipText));
}

void PlayerWindows::CloseHand() {
  if (UIGuideController* overlay = OpenedOverlay()) overlay->CloseHand();
}

void PlayerWindows::UseObstruct(bool on) {
  UIGuideController* overlay = on ? OpenOverlay() : OpenedOverlay();
  if (overlay != nullptr) overlay->UseObstruct(on);
}

void PlayerWindows::RemoveFirstGameHook() {
  UIBattleController* hud = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->RemoveFirstGameHook();
}

void PlayerWindows::OpenEvaluate(int titleId, int descriptionId, int buttonId) {
  auto* prompt = dynamic_cast<UIEvaluateController*>(engine::Service<UIServices>().OpenWindow(
      UiEnum::Panel_Evaluate, UiLayer::Low, UiPackageEnum::Public, false, WindowAnimationType::None));
  if (prompt == nullptr) return;
  prompt->SetEvaluateData(&UIEvaluateController::OpenRatingPageAndLock, LanguageHelper::GetLanguage(titleId),
                          LanguageHelper::GetLanguage(descriptionId), LanguageHelper::GetLanguage(buttonId));
}

}  // namespace siege

#include "src/shell/PlayerWindows.h"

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
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay)) return overlay;
  return UIGuideController::Open();
}

UIGuideController* OpenedOverlay() {
  UIGuideController* overlay = nullptr;
  UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay);
  return overlay;
}

}  // namespace

void PlayerWindows::ForwardDoGuide(GuideType type, int step) {
  if (!UIServices::Exists()) return;
  // A window's answer may open or close others; the open ones are taken first.
  std::vector<UiEnum> open;
  for (UiEnum id : AllUiEnums()) {
    if (UIServices::Instance().IsWindowOpen(id)) open.push_back(id);
  }
  for (UiEnum id : open) {
    BaseUi* window = nullptr;
    if (UIServices::Instance().TryGetOpeningWindow(id, window) && window->IsShowing()) {
      window->DoGuide(static_cast<int>(type), step);
    }
  }
}

bool PlayerWindows::IsMainMenuOpen() { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_Main); }

bool PlayerWindows::IsPowerUpOpen() { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_PowerUp); }

void PlayerWindows::RefreshAdTask() {
  UIMainController* menu = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshAdTask();
}

void PlayerWindows::ShowFlyItem() {
  UIMainController* menu = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->ShowFlyItem();
}

void PlayerWindows::OpenGoldReward(int type, bool state) {
  UIServices::Instance().OpenGoldReward(type, state, UiLayer::Low);
}

void PlayerWindows::ShowToast(int textId) { UIServices::Instance().ShowToast(LanguageHelper::GetLanguage(textId)); }

void PlayerWindows::SetTouchable(bool touchable) { engine::UiRoot::Instance().SetTouchable(touchable); }

void PlayerWindows::OpenUpgrades() {
  UIServices::Instance().OpenWindow(UiEnum::Panel_Upgrades, UiLayer::Low, UiPackageEnum::Main, true,
                                    WindowAnimationType::Scale);
}

void PlayerWindows::RefreshPowerUp() {
  UIPowerUpController* powerUp = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_PowerUp, powerUp)) powerUp->RefreshData();
}

void PlayerWindows::OpenHelpBook(int page) { UIServices::Instance().OpenHandBook(page, true); }

void PlayerWindows::ShowHand(const glm::vec3& start, const glm::vec3& end) {
  UIGuideController* overlay = OpenOverlay();
  if (overlay == nullptr) return;
  const GuideStepMeg* step = GuideService::Instance().CurrentStep();
  const bool cut = step != nullptr && GuideService::Instance().MyGuideType == GuideType::FirstGame &&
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
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->RemoveFirstGameHook();
}

void PlayerWindows::OpenEvaluate(int titleId, int descriptionId, int buttonId) {
  auto* prompt = dynamic_cast<UIEvaluateController*>(UIServices::Instance().OpenWindow(
      UiEnum::Panel_Evaluate, UiLayer::Low, UiPackageEnum::Public, false, WindowAnimationType::None));
  if (prompt == nullptr) return;
  prompt->SetEvaluateData(&UIEvaluateController::OpenRatingPageAndLock, LanguageHelper::GetLanguage(titleId),
                          LanguageHelper::GetLanguage(descriptionId), LanguageHelper::GetLanguage(buttonId));
}

}  // namespace siege

/*
 * Carries requests from the player services to the window manager and the UI root, without keeping
 * any window pointer between calls. Requests aimed at the main menu or the power-up window take
 * effect only if the manager finds that window, and are otherwise dropped silently.
 */
#include "src/shell/UiPlayerWindows.h"

#include "engine/ui/UiRoot.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIMainController.h"
#include "src/ui/UIPowerUpController.h"
#include "src/ui/UIServices.h"

namespace siege {

bool UiPlayerWindows::IsMainMenuOpen() { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_Main); }

bool UiPlayerWindows::IsPowerUpOpen() { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_PowerUp); }

void UiPlayerWindows::RefreshAdTask() {
  UIMainController* menu = nullptr;
  // The pointer is used only after a successful lookup; with the menu closed the request simply
  // ends here.
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshAdTask();
}

void UiPlayerWindows::ShowFlyItem() {
  UIMainController* menu = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->ShowFlyItem();
}

void UiPlayerWindows::OpenGoldReward(int type, bool state) {
  UIServices::Instance().OpenGoldReward(type, state, UiLayer::Low);
}

// Takes a language id, not text; the wording is looked up at the moment of the call.
void UiPlayerWindows::ShowToast(int textId) { UIServices::Instance().ShowToast(LanguageHelper::GetLanguage(textId)); }

void UiPlayerWindows::SetTouchable(bool touchable) { engine::UiRoot::Instance().SetTouchable(touchable); }

void UiPlayerWindows::OpenUpgrades() {
  UIServices::Instance().OpenWindow(UiEnum::Panel_Upgrades, UiLayer::Low, UiPackageEnum::Main, true,
                                    WindowAnimationType::Scale);
}

void UiPlayerWindows::RefreshPowerUp() {
  UIPowerUpController* window = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_PowerUp, window)) window->RefreshData();
}

}  // namespace siege

#include "src/ui/UiBattleWindow.h"

#include "engine/ui/UiPackage.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIBattleController.h"
#include "src/ui/UIMainController.h"
#include "src/ui/UIServices.h"
#include "src/ui/UISettingController.h"
#include "src/ui/UiBuildMegView.h"

namespace siege {

void UiBattleWindow::OpenPanelBattle() {
  UIServices::Instance().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle);
}

void UiBattleWindow::ClosePanelBattle() { UIServices::Instance().CloseWindow(UiEnum::Panel_Battle); }

bool UiBattleWindow::IsPanelBattleOpen() const { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_Battle); }

void UiBattleWindow::OpenPanelMain() {
  UIServices::Instance().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
}

void UiBattleWindow::ClosePanelMain() { UIServices::Instance().CloseWindow(UiEnum::Panel_Main); }

bool UiBattleWindow::IsPanelMainOpen() const { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_Main); }

void UiBattleWindow::RefreshMainUI() {
  UIMainController* menu = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshMainUI();
}

bool UiBattleWindow::IsPanelSettingOpen() const { return UIServices::Instance().IsWindowOpen(UiEnum::Panel_Setting); }

void UiBattleWindow::RefreshSettingState() {
  UISettingController* settings = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Setting, settings)) settings->RefreshSettingState();
}

void UiBattleWindow::OpenVictor(bool victory) {
  UIServices::Instance().OpenWindow(UiEnum::Panel_Victor, UiLayer::Middle, UiPackageEnum::Battle, false,
                                    WindowAnimationType::Scale, {victory});
}

void UiBattleWindow::OpenGoldReward(int type, bool victory) {
  UIServices::Instance().OpenGoldReward(type, victory, UiLayer::Low);
}

void UiBattleWindow::ShowToast(int languageId) {
  UIServices::Instance().ShowToast(LanguageHelper::GetLanguage(languageId));
}

void UiBattleWindow::SetPauseButtonVisible(bool visible) {
  UIBattleController* hud = nullptr;
  if (UIServices::Instance().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->ShowBtn_Pause(visible);
}

std::shared_ptr<IBuildMegView> UiBattleWindow::CreateBuildMegView(const Com_BuildMeg& widget) {
  UIServices::Instance().AddPackage(UiPackageEnum::Battle);
  auto view = std::dynamic_pointer_cast<Com_BuildMegView>(
      engine::UiPackage::CreateObjectFromURL(UIServices::BattleBuildMegExtension));
  if (!view) return nullptr;
  return std::make_shared<UiBuildMegView>(widget, std::move(view));
}

}  // namespace siege

#include "src/ui/UiBattleWindow.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiPackage.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIBattleController.h"
#include "src/ui/UIMainController.h"
#include "src/ui/UIServices.h"
#include "src/ui/UISettingController.h"
#include "src/ui/UiBuildMegView.h"

namespace siege {

void UiBattleWindow::OpenPanelBattle() {
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle);
}

void UiBattleWindow::ClosePanelBattle() { engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Battle); }

bool UiBattleWindow::IsPanelBattleOpen() const {
  return engine::Service<UIServices>().IsWindowOpen(UiEnum::Panel_Battle);
}

void UiBattleWindow::OpenPanelMain() {
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
}

void UiBattleWindow::ClosePanelMain() { engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Main); }

bool UiBattleWindow::IsPanelMainOpen() const { return engine::Service<UIServices>().IsWindowOpen(UiEnum::Panel_Main); }

void UiBattleWindow::RefreshMainUI() {
  UIMainController* menu = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshMainUI();
}

bool UiBattleWindow::IsPanelSettingOpen() const {
  return engine::Service<UIServices>().IsWindowOpen(UiEnum::Panel_Setting);
}

void UiBattleWindow::RefreshSettingState() {
  UISettingController* settings = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Setting, settings))
    settings->RefreshSettingState();
}

void UiBattleWindow::OpenVictor(bool victory) {
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Victor, UiLayer::Middle, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale, {victory});
}

void UiBattleWindow::OpenGoldReward(int type, bool victory) {
  engine::Service<UIServices>().OpenGoldReward(type, victory, UiLayer::Low);
}

void UiBattleWindow::ShowToast(int languageId) {
  engine::Service<UIServices>().ShowToast(LanguageHelper::GetLanguage(languageId));
}

void UiBattleWindow::SetPauseButtonVisible(bool visible) {
  UIBattleController* hud = nullptr;
  if (engine::Service<UIServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->ShowBtn_Pause(visible);
}

std::shared_ptr<IBuildMegView> UiBattleWindow::CreateBuildMegView(const Com_BuildMeg& widget) {
  engine::Service<UIServices>().AddPackage(UiPackageEnum::Battle);
  auto view = std::dynamic_pointer_cast<Com_BuildMegView>(
      engine::UiPackage::CreateObjectFromURL(UIServices::BattleBuildMegExtension));
  if (!view) return nullptr;
  return std::make_shared<UiBuildMegView>(widget, std::move(view));
}

}  // namespace siege

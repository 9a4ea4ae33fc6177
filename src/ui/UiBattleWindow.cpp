/*
 * Turns the battle's window requests into calls on UiServices, fetched anew for each call, so the
 * class keeps no state of its own. Opening, closing and open checks name the window by its enum.
 * The refreshes and the pause button need the live controller instead: they look it up and do
 * nothing if the window is not open. CreateBuildMegView opens no window but hands back a new view
 * object.
 */
#include "src/ui/UiBattleWindow.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiPackage.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiBuildMegView.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSettingController.h"

namespace siege {

void UiBattleWindow::OpenPanelBattle() {
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle);
}

void UiBattleWindow::ClosePanelBattle() { engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Battle); }

bool UiBattleWindow::IsPanelBattleOpen() const {
  return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle);
}

void UiBattleWindow::OpenPanelMain() {
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
}

void UiBattleWindow::ClosePanelMain() { engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Main); }

bool UiBattleWindow::IsPanelMainOpen() const { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main); }

void UiBattleWindow::RefreshMainUi() {
  UiMainController* menu = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->RefreshMainUi();
}

bool UiBattleWindow::IsPanelSettingOpen() const {
  return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Setting);
}

void UiBattleWindow::RefreshSettingState() {
  UiSettingController* settings = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Setting, settings))
    settings->RefreshSettingState();
}

// The result travels in the window's argument list, as the victory window is opened by enum and
// not through a typed call.
void UiBattleWindow::OpenVictor(bool victory) {
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Victor, UiLayer::Middle, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale, {victory});
}

void UiBattleWindow::OpenGoldReward(int type, bool victory) {
  engine::Service<UiServices>().OpenGoldReward(type, victory, UiLayer::Low);
}

void UiBattleWindow::ShowToast(int languageId) {
  engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(languageId));
}

// Acts only on a battle window that is open now. A request made earlier is not stored here; on
// opening, the window asks its own ports for the button's state.
void UiBattleWindow::SetPauseButtonVisible(bool visible) {
  UiBattleController* hud = nullptr;
  if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Battle, hud)) hud->ShowBtn_Pause(visible);
}

std::shared_ptr<IBuildMegView> UiBattleWindow::CreateBuildMegView(const Com_BuildMeg& widget) {
  // The package has to be there before the object can be created from its URL.
  engine::Service<UiServices>().AddPackage(UiPackageEnum::Battle);
  auto view = std::dynamic_pointer_cast<Com_BuildMegView>(
      engine::UiPackage::CreateObjectFromURL(UiServices::BattleBuildMegExtension));
  // A failed creation and an object of another class both end here as null, so the caller must
  // check the result.
  if (!view) return nullptr;
  return std::make_shared<UiBuildMegView>(widget, std::move(view));
}

}  // namespace siege

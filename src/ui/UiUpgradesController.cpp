/*
 * Shows the upgrade offer and pays it out. Opening fills the texts and icons from the ports that
 * UiPowerUpController also uses, then hooks a once-a-second check that keeps the button and its
 * badge in step with the advertisement; closing unhooks it. A click checks readiness again,
 * records the event and starts the advertisement, whose callback grants the levels and closes the
 * window. The widgets looked up in GetAllComponent may be missing, so later code tests them for
 * null before use.
 */
#include "src/ui/UiUpgradesController.h"

#include "engine/core/ServiceSet.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {

constexpr size_t OfferLevelsIndex = 1;

}  // namespace

UiUpgradesController::UiUpgradesController() = default;

UiUpgradesController::~UiUpgradesController() {
  // Teardown may come after the timer service is gone, so its presence is tested before unhooking.
  // This also covers a window destroyed without ClosePanel having run.
  if (engine::HasService<TimerService>())
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiUpgradesController::CheckHaveAD};
}

void UiUpgradesController::GetAllComponent() {
  type = ContentPane()->GetController("type");
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_Des = Find<engine::UiText>("Text_Des");
  Text_PowerUpLv = Find<engine::UiText>("Text_PowerUpLv");
  Text_UpgradesLv = Find<engine::UiText>("Text_UpgradesLv");
  Btn_AdGetReward = Find<engine::UiButton>("Btn_AdGetReward");
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  Loader_MinRole = Find<engine::UiLoader>("Loader_MinRole");
  Loader_MaxRole = Find<engine::UiLoader>("Loader_MaxRole");
  if (Btn_AdGetReward != nullptr) {
    if (auto* mask = dynamic_cast<engine::UiComponent*>(Btn_AdGetReward->GetChild("Btn_AaMask"))) {
      ADMask = mask->GetController("HaveAD");
    }
  }
}

void UiUpgradesController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_AdGetReward, {this, &UiUpgradesController::OnAdGetReward}, add);
  SubscribeClick(Btn_Close, {this, &UiUpgradesController::OnClose}, add);
}

void UiUpgradesController::AddEvent() { SubscribeClicks(true); }

void UiUpgradesController::DelEvent() { SubscribeClicks(false); }

void UiUpgradesController::OpenPanel() {
  BaseUi::OpenPanel();
  RefreshUi();
  CheckHaveAD();
  // Removing first leaves one subscription even if the panel is opened twice without a close
  // between.
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiUpgradesController::CheckHaveAD};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiUpgradesController::CheckHaveAD};
}

void UiUpgradesController::ClosePanel() {
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiUpgradesController::CheckHaveAD};
  BaseUi::ClosePanel();
}

// Reads the second entry of the current upgrades: {1, 4} gives 4, while an empty or one-entry list
// falls back to 1 instead of reading past the end.
int UiUpgradesController::OfferLevels() const {
  const std::vector<int> upgrades = UiPowerUpController::Ports().CurLevelUpgrades();
  return upgrades.size() > OfferLevelsIndex ? upgrades[OfferLevelsIndex] : 1;
}

void UiUpgradesController::RefreshUi() {
  IPowerUpPorts& ports = UiPowerUpController::Ports();
  const int kind = ports.CurUpGradesType();
  const int levels = OfferLevels();
  if (type != nullptr) type->SetSelectedIndex(kind);
  if (Text_UpgradesLv != nullptr) Text_UpgradesLv->SetText(fmt::format("Lv+{0}", levels));
  if (Text_PowerUpLv != nullptr) Text_PowerUpLv->SetText(fmt::format("Lv{0}", ports.GetRoleCombineLevel(kind)));
  if (Text_Des != nullptr) {
    // The pattern comes from the language table at run time, so fmt cannot check it while
    // compiling; a malformed pattern throws here.
    Text_Des->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(DescriptionText)), levels));
  }
  const std::string icon = UiViewHelper::GetSoldierTypeIcon(kind);
  if (Loader_MinRole != nullptr) Loader_MinRole->SetIcon(icon);
  if (Loader_MaxRole != nullptr) Loader_MaxRole->SetIcon(icon);
}

void UiUpgradesController::CheckHaveAD() {
  const bool ready = UiPowerUpController::Ports().IsHaveAd(UpgradesAd);
  if (ADMask != nullptr) ADMask->SetSelectedIndex(ready ? 1 : 0);
  if (Btn_AdGetReward != nullptr) Btn_AdGetReward->SetTouchable(ready);
}

void UiUpgradesController::OnClickBtn_AdGetReward() {
  UiServices& ui = engine::Service<UiServices>();
  ui.PlayNormalBtnSound();
  IPowerUpPorts& ports = UiPowerUpController::Ports();
  // The button's state can be about a second old, so readiness is asked again before anything is
  // shown.
  if (!ports.IsHaveAd(UpgradesAd)) {
    ui.ShowToast(LanguageHelper::GetLanguage(NoAdToast));
    return;
  }
  ui.Ports().TrackEvent("ClickUpgradesAD");
  if (ports.CheckNewPlayer()) ui.Ports().TrackEvent("ClickUpgradesAD_NewPlayer");
  // The callback captures nothing from the window, which is why it can still run after the window
  // is destroyed.
  ports.ShowAd(UpgradesAd, [](bool success) {
    if (!success) return;
    // The player watched the advertisement: the levels are granted even if the window went meanwhile.
    UiPowerUpController::Ports().TakeUpgradeOffer();
    if (engine::HasService<UiServices>()) engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Upgrades);
  });
}

void UiUpgradesController::OnClickBtn_Close() {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Upgrades);
}

}  // namespace siege

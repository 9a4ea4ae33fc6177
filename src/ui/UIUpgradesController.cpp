/*
 * Offers extra levels for one soldier kind in return for watching an advertisement. RefreshUI
 * draws the offer from the power-up ports, while CheckHaveAD, hooked to OneSecondIncrease from
 * open to close, keeps the reward button in step with whether an advertisement is ready. A click
 * passes a readiness check and event tracking before ShowAd, and the levels are granted in its
 * callback when that reports success.
 */
#include "src/ui/UIUpgradesController.h"

#include "engine/core/ServiceSet.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIPowerUpController.h"
#include "src/ui/UIServices.h"
#include "src/ui/UIViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {

constexpr size_t OfferLevelsIndex = 1;

}  // namespace

UIUpgradesController::UIUpgradesController() = default;

// Covers a window destroyed without ClosePanel. At shutdown the timer service may be gone already,
// so it is looked for before being used.
UIUpgradesController::~UIUpgradesController() {
  if (engine::HasService<TimerService>())
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UIUpgradesController::CheckHaveAD};
}

void UIUpgradesController::GetAllComponent() {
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
    // The mask is nested inside the reward button; without either, ADMask stays null and
    // CheckHaveAD just sets the button's touchability.
    if (auto* mask = dynamic_cast<engine::UiComponent*>(Btn_AdGetReward->GetChild("Btn_AaMask"))) {
      ADMask = mask->GetController("HaveAD");
    }
  }
}

void UIUpgradesController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_AdGetReward, {this, &UIUpgradesController::OnAdGetReward}, add);
  SubscribeClick(Btn_Close, {this, &UIUpgradesController::OnClose}, add);
}

void UIUpgradesController::AddEvent() { SubscribeClicks(true); }

void UIUpgradesController::DelEvent() { SubscribeClicks(false); }

void UIUpgradesController::OpenPanel() {
  BaseUi::OpenPanel();
  RefreshUI();
  // Called once directly so that the button is right at once, without waiting for the first tick.
  // Removing the listener before adding it keeps one subscription when the panel is opened twice
  // in a row.
  CheckHaveAD();
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UIUpgradesController::CheckHaveAD};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UIUpgradesController::CheckHaveAD};
}

void UIUpgradesController::ClosePanel() {
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UIUpgradesController::CheckHaveAD};
  BaseUi::ClosePanel();
}

// The second entry of CurLevelUpgrades is the number of levels offered: {4, 3} gives 3. A list
// with fewer than two entries falls back to 1.
int UIUpgradesController::OfferLevels() const {
  const std::vector<int> upgrades = UIPowerUpController::Ports().CurLevelUpgrades();
  return upgrades.size() > OfferLevelsIndex ? upgrades[OfferLevelsIndex] : 1;
}

void UIUpgradesController::RefreshUI() {
  IPowerUpPorts& ports = UIPowerUpController::Ports();
  const int kind = ports.CurUpGradesType();
  const int levels = OfferLevels();
  if (type != nullptr) type->SetSelectedIndex(kind);
  if (Text_UpgradesLv != nullptr) Text_UpgradesLv->SetText(fmt::format("Lv+{0}", levels));
  if (Text_PowerUpLv != nullptr) Text_PowerUpLv->SetText(fmt::format("Lv{0}", ports.GetRoleCombineLevel(kind)));
  if (Text_Des != nullptr) {
    Text_Des->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(DescriptionText)), levels));
  }
  const std::string icon = UIViewHelper::GetSoldierTyoeIcon(kind);
  if (Loader_MinRole != nullptr) Loader_MinRole->SetIcon(icon);
  if (Loader_MaxRole != nullptr) Loader_MaxRole->SetIcon(icon);
}

void UIUpgradesController::CheckHaveAD() {
  const bool ready = UIPowerUpController::Ports().IsHaveAd(UpgradesAd);
  if (ADMask != nullptr) ADMask->SetSelectedIndex(ready ? 1 : 0);
  if (Btn_AdGetReward != nullptr) Btn_AdGetReward->SetTouchable(ready);
}

void UIUpgradesController::OnClickBtn_AdGetReward() {
  UIServices& ui = engine::Service<UIServices>();
  ui.PlayNormalBtnSound();
  IPowerUpPorts& ports = UIPowerUpController::Ports();
  // Checked again although the button follows CheckHaveAD, because the advertisement may have gone
  // since the last tick.
  if (!ports.IsHaveAd(UpgradesAd)) {
    ui.ShowToast(LanguageHelper::GetLanguage(NoAdToast));
    return;
  }
  ui.Ports().TrackEvent("ClickUpgradesAD");
  if (ports.CheckNewPlayer()) ui.Ports().TrackEvent("ClickUpgradesAD_NewPlayer");
  // The callback captures nothing and fetches the ports and the UI service afresh, so it does not
  // depend on this window still existing.
  ports.ShowAd(UpgradesAd, [](bool success) {
    if (!success) return;
    // The player watched the advertisement: the levels are granted even if the window went meanwhile.
    UIPowerUpController::Ports().TakeUpgradeOffer();
    if (engine::HasService<UIServices>()) engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Upgrades);
  });
}

void UIUpgradesController::OnClickBtn_Close() {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Upgrades);
}

}  // namespace siege

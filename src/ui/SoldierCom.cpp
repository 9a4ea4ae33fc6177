/*
 * Looks up the controls of a soldier panel, fills them from the power-up ports and turns clicks
 * into purchases. InitData has to run first, because the refresh and event methods work through
 * the pointers it stores and skip those that stayed null. A click goes through PowerUp to the
 * ports, and a success repaints the figures and the price. The RefreshGold event repaints the
 * price as well, so gold changes from elsewhere reach the button.
 */
#include "src/ui/SoldierCom.h"

#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {

std::string ShortNumber(int64_t value) { return StringHelper::SetNumToKMB(std::to_string(value)); }

void SetText(engine::UiNode* node, const std::string& text) {
  if (node != nullptr) node->SetText(text);
}

}  // namespace

SoldierCom::SoldierCom(engine::UiComponent& viewComponent, BaseUi& ownerWindow, int roleKind)
    : view(&viewComponent), window(&ownerWindow), kind(roleKind) {}

void SoldierCom::InitData() {
  auto find = [this]<typename T>(T*& slot, const char* path) { slot = dynamic_cast<T*>(view->GetChildByPath(path)); };
  CtrlState = view->GetController("CtrlState");
  find(Text_Name, "Text_Name");
  find(Text_Level, "Text_Level");
  find(Text_FightPower, "Text_FightPower");
  find(Text_LevelValue, "Text_LevelValue");
  find(Text_FightValue, "Text_FIghtValue");
  find(Text_Des, "Text_Des");
  find(Text_SkinAddition, "Text_SkinAddition");
  find(Text_LevelUp, "Text_LevelUp");
  find(Text_FightUp, "Text_FightUp");
  find(Loader_Icon, "Loader_Icon");
  find(Btn_PowerUp, "Btn_PowerUp");
  find(Btn_PowerJump, "Btn_PowerJump");
  // Belongs to the button and not to the panel, so it can be fetched once Btn_PowerUp has been
  // looked up.
  HintType = Btn_PowerUp == nullptr ? nullptr : Btn_PowerUp->GetController("HintType");
}

// The flag makes a second call a no-op, since a handler attached twice could buy two levels on one
// click. The listeners hold a raw this, so DelEvent must run before the panel is destroyed.
void SoldierCom::RegisterEvent() {
  if (registered) return;
  registered = true;
  if (Btn_PowerUp != nullptr) Btn_PowerUp->onClick.Add({this, &SoldierCom::OnPowerUp});
  if (Btn_PowerJump != nullptr) Btn_PowerJump->onClick.Add({this, &SoldierCom::OnPowerJump});
  EventServices::AddListener(CustomEventType::RefreshGold, this, &SoldierCom::RefreshConsume);
}

void SoldierCom::DelEvent() {
  if (!registered) return;
  registered = false;
  if (Btn_PowerUp != nullptr) Btn_PowerUp->onClick.Remove({this, &SoldierCom::OnPowerUp});
  if (Btn_PowerJump != nullptr) Btn_PowerJump->onClick.Remove({this, &SoldierCom::OnPowerJump});
  EventServices::RemoveListener(CustomEventType::RefreshGold, this, &SoldierCom::RefreshConsume);
}

void SoldierCom::RefreshData() {
  IPowerUpPorts& ports = UiPowerUpController::Ports();
  SetText(Text_Name, ports.SoldierName(kind));
  SetText(Text_Level, LanguageHelper::GetLanguage(LevelText));
  SetText(Text_FightPower, LanguageHelper::GetLanguage(FightPowerText));
  if (Btn_PowerUp != nullptr) {
    SetText(Btn_PowerUp->GetChild("Text_Title"), LanguageHelper::GetLanguage(PowerUpText));
  }
  int description = InfantryDescription;
  if (kind == UiViewHelper::CavalryRole) description = CavalryDescription;
  if (kind == UiViewHelper::PikemanRole) description = PikemanDescription;
  SetText(Text_Des, LanguageHelper::GetLanguage(description));
}

// Two levels are in play: the combined one is displayed and used to work out the gain, while the
// plain role level decides whether the top is reached.
void SoldierCom::RefreshSoldierData() {
  IPowerUpPorts& ports = UiPowerUpController::Ports();
  const int level = ports.GetRoleLevel(kind);
  const int combined = ports.GetRoleCombineLevel(kind);
  const int fight = ports.FightValue(kind);
  SetText(Text_LevelValue, std::to_string(combined));
  SetText(Text_FightValue, ShortNumber(fight));
  const int addition = ports.GetSkinAddition(kind);
  if (Text_SkinAddition != nullptr) {
    Text_SkinAddition->SetVisible(addition > 0);
    if (addition > 0) Text_SkinAddition->SetText(fmt::format("(+{0})", addition));
  }
  const bool atTop = level >= ports.SoldierMaxLevel();
  if (CtrlState != nullptr) CtrlState->SetSelectedIndex(atTop ? StateMax : StateBuyable);
  if (atTop) {
    SetText(Text_LevelUp, "");
    SetText(Text_FightUp, "");
    return;
  }
  SetText(Text_LevelUp, "+ 1");
  // The gain is the fight value one combined level up minus the present one: 135 against 120 reads
  // "+ 15".
  SetText(Text_FightUp, "+ " + std::to_string(ports.FightValueAt(kind, combined + 1) - fight));
}

void SoldierCom::RefreshConsume() {
  IPowerUpPorts& ports = UiPowerUpController::Ports();
  if (Btn_PowerUp != nullptr) Btn_PowerUp->SetTitle(ShortNumber(ports.UpgradePrice(kind)));
  if (HintType != nullptr) HintType->SetSelectedIndex(ports.CanAfford(kind) ? 1 : 0);
}

// The kind is tested first, so the ports are not asked about another panel's type.
bool SoldierCom::CanShowUpgrades(int roleType) const {
  return roleType == kind && UiPowerUpController::Ports().CanShowUpgrades(roleType);
}

void SoldierCom::SetIcon(const std::string& url) {
  if (Loader_Icon != nullptr) Loader_Icon->SetIcon(url);
}

// A refused purchase leaves the panel as it was. After a success the level, the price and the
// affordability hint may all have moved, so both refreshes are needed.
void SoldierCom::PowerUp() {
  if (!UiPowerUpController::Ports().PowerUp(kind)) return;
  RefreshSoldierData();
  RefreshConsume();
}

void SoldierCom::OnPowerJump(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
}

}  // namespace siege

/*
 * Reports how many role skins are unlocked and the bonus each role gets from them, and closes on
 * OK. GetAllComponent walks RoleRows and stores a RoleMeg for each row whose component is found;
 * SetText then fills the names and the count, and OpenPanel the bonuses. Both loops use roleMegs,
 * so the lookup has to run first.
 */
#include "src/ui/UISkinAddController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIServices.h"
#include "src/ui/UISkinShopController.h"
#include "src/ui/UIViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {
constexpr int TitleText = 100096;
constexpr int UnlockedText = 100097;
constexpr int MessageText = 100098;

struct RoleRow {
  int roleType;
  const char* child;
  int nameText;
};
// The name ids do not follow the row order (14, 16, 15 at the end), so keep each beside its role
// when editing.
constexpr RoleRow RoleRows[] = {
    {UIViewHelper::InfantryRole, "Infantry", 100014},
    {UIViewHelper::CavalryRole, "Cavalry", 100016},
    {UIViewHelper::PikemanRole, "Pikeman", 100015},
};
}  // namespace

void UISkinAddController::RoleMeg::SetName() {
  for (const RoleRow& row : RoleRows) {
    if (row.roleType == MyRoleType && Text_Name != nullptr)
      Text_Name->SetText(LanguageHelper::GetLanguage(row.nameText));
  }
}

// A zero bonus is written out as "(+0)" here, while SoldierCom hides its label in that case.
void UISkinAddController::RoleMeg::SetNumber() {
  if (Text_Number != nullptr) {
    Text_Number->SetText(fmt::format("(+{0})", UISkinShopController::Ports().GetSkinAddition(MyRoleType)));
  }
}

void UISkinAddController::GetAllComponent() {
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_Unlocked = Find<engine::UiText>("Text_Unlocked");
  Text_Meg_0 = Find<engine::UiText>("Text_Meg_0");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
  roleMegs.clear();
  for (const RoleRow& row : RoleRows) {
    auto* component = Find<engine::UiComponent>(row.child);
    if (component == nullptr) continue;
    RoleMeg meg;
    meg.MyRoleType = row.roleType;
    meg.RoleType = component->GetController("RoleType");
    // The role number doubles as the page index of this controller, so the layout's pages must be
    // in role order.
    if (meg.RoleType != nullptr) meg.RoleType->SetSelectedIndex(row.roleType);
    meg.Text_Name = component->GetChild<engine::UiText>("Text_Name");
    meg.Text_Number = component->GetChild<engine::UiText>("Text_Number");
    roleMegs.push_back(meg);
  }
}

void UISkinAddController::SetText() {
  if (Text_Title != nullptr) Text_Title->SetText(LanguageHelper::GetLanguage(TitleText));
  if (Text_Meg_0 != nullptr) Text_Meg_0->SetText(LanguageHelper::GetLanguage(MessageText));
  // GetRoleSkinNumber fills both by reference. With 3 of 12 unlocked, the line reads as the
  // caption followed by "3/12".
  int now = 0;
  int max = 0;
  UISkinShopController::Ports().GetRoleSkinNumber(now, max);
  if (Text_Unlocked != nullptr) {
    Text_Unlocked->SetText(fmt::format("{0} {1}/{2}", LanguageHelper::GetLanguage(UnlockedText), now, max));
  }
  for (RoleMeg& meg : roleMegs) meg.SetName();
}

void UISkinAddController::OpenPanel() {
  BaseUi::OpenPanel();
  for (RoleMeg& meg : roleMegs) meg.SetNumber();
}

void UISkinAddController::AddEvent() { SubscribeClick(Btn_OK, {this, &UISkinAddController::OnOK}, true); }

void UISkinAddController::DelEvent() { SubscribeClick(Btn_OK, {this, &UISkinAddController::OnOK}, false); }

void UISkinAddController::OnOK(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_SkinAdd);
}

}  // namespace siege

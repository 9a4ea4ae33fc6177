/*
 * Fills a small window of localized texts with one row per soldier kind and closes it when its
 * button is pressed. GetAllComponent looks the nodes up and builds roleMegs from the RoleRows
 * table. The other methods then work on those cached pointers, so it has to run before them.
 * SetText writes whatever depends on the language, while OpenPanel writes the bonus numbers. The
 * figures come from the skin shop's ports, so those must be set before this window is used.
 */
#include "src/ui/UiSkinAddController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSkinShopController.h"
#include "src/ui/UiViewHelper.h"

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
constexpr RoleRow RoleRows[] = {
    {UiViewHelper::InfantryRole, "Infantry", 100014},
    {UiViewHelper::CavalryRole, "Cavalry", 100016},
    {UiViewHelper::PikemanRole, "Pikeman", 100015},
};
}  // namespace

void UiSkinAddController::RoleMeg::SetName() {
  for (const RoleRow& row : RoleRows) {
    if (row.roleType == MyRoleType && Text_Name != nullptr)
      Text_Name->SetText(LanguageHelper::GetLanguage(row.nameText));
  }
}

void UiSkinAddController::RoleMeg::SetNumber() {
  if (Text_Number != nullptr) {
    Text_Number->SetText(fmt::format("(+{0})", UiSkinShopController::Ports().GetSkinAddition(MyRoleType)));
  }
}

void UiSkinAddController::GetAllComponent() {
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_Unlocked = Find<engine::UiText>("Text_Unlocked");
  Text_Meg_0 = Find<engine::UiText>("Text_Meg_0");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
  roleMegs.clear();
  // A kind whose child is absent from the layout gets no row, so roleMegs may be shorter than
  // RoleRows.
  for (const RoleRow& row : RoleRows) {
    auto* component = Find<engine::UiComponent>(row.child);
    if (component == nullptr) continue;
    RoleMeg meg;
    meg.MyRoleType = row.roleType;
    meg.RoleType = component->GetController("RoleType");
    if (meg.RoleType != nullptr) meg.RoleType->SetSelectedIndex(row.roleType);
    meg.Text_Name = component->GetChild<engine::UiText>("Text_Name");
    meg.Text_Number = component->GetChild<engine::UiText>("Text_Number");
    roleMegs.push_back(meg);
  }
}

void UiSkinAddController::SetText() {
  if (Text_Title != nullptr) Text_Title->SetText(LanguageHelper::GetLanguage(TitleText));
  if (Text_Meg_0 != nullptr) Text_Meg_0->SetText(LanguageHelper::GetLanguage(MessageText));
  // Both counts start at zero and are handed to GetRoleSkinNumber to be filled; 3 owned of 12 ends
  // as "3/12" after the label.
  int now = 0;
  int max = 0;
  UiSkinShopController::Ports().GetRoleSkinNumber(now, max);
  if (Text_Unlocked != nullptr) {
    Text_Unlocked->SetText(fmt::format("{0} {1}/{2}", LanguageHelper::GetLanguage(UnlockedText), now, max));
  }
  for (RoleMeg& meg : roleMegs) meg.SetName();
}

void UiSkinAddController::OpenPanel() {
  BaseUi::OpenPanel();
  // The bonuses are read again at each opening, because skins may have been gained since the last
  // one.
  for (RoleMeg& meg : roleMegs) meg.SetNumber();
}

void UiSkinAddController::AddEvent() { SubscribeClick(Btn_OK, {this, &UiSkinAddController::OnOK}, true); }

void UiSkinAddController::DelEvent() { SubscribeClick(Btn_OK, {this, &UiSkinAddController::OnOK}, false); }

void UiSkinAddController::OnOK(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_SkinAdd);
}

}  // namespace siege

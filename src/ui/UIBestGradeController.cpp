/*
 * Shows an icon and a tip for the role that the battle ports put first in LostTips, with the level
 * number and a best-grade line built from the second entry. Opening pauses the game under
 * PauseCode and closing releases it under the same code, so the two calls have to stay paired.
 * LostTips is read anew in both OpenPanel and SetText.
 */
#include "src/ui/UIBestGradeController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIServices.h"
#include "src/ui/UIVictorController.h"
#include "src/ui/UIViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {
constexpr int TitleText = 100020;
constexpr int BestGradeText = 100086;

struct RoleTip {
  int roleType;
  const char* icon;
  int text;
};
// The text ids do not follow the row order (58, 60, 59 at the end), so each must stay beside its
// own role.
constexpr RoleTip RoleTips[] = {
    {UIViewHelper::InfantryRole, "bubingtu2", 100058},
    {UIViewHelper::CavalryRole, "qibingtu2", 100060},
    {UIViewHelper::PikemanRole, "maobingtu2", 100059},
};
}  // namespace

void UIBestGradeController::GetAllComponent() {
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_BestGrade = Find<engine::UiText>("Text_BestGrade");
  Text_Tip = Find<engine::UiText>("Text_Tip");
  Loader_Role = Find<engine::UiLoader>("Loader_Role");
  Btn_Confirm = Find<engine::UiButton>("Btn_Confirm");
}

void UIBestGradeController::OpenPanel() {
  BaseUi::OpenPanel();
  IBattleDialogPorts& ports = UIVictorController::Ports();
  const std::vector<int> tips = ports.LostTips();
  if (!tips.empty()) SetFailedSoldierData(tips.front());
  ports.GamePause(true, PauseCode);
}

void UIBestGradeController::ClosePanel() {
  BaseUi::ClosePanel();
  UIVictorController::Ports().GamePause(false, PauseCode);
}

void UIBestGradeController::SetText() {
  IBattleDialogPorts& ports = UIVictorController::Ports();
  if (Text_Title != nullptr) {
    Text_Title->SetText(fmt::format("{0} {1}", LanguageHelper::GetLanguage(TitleText), ports.LevelIndex()));
  }
  const std::vector<int> tips = ports.LostTips();
  // The second entry exists only when the list holds two or more. The template comes from the
  // language table, so fmt parses it at run time and throws if it is malformed.
  if (Text_BestGrade != nullptr && tips.size() > 1) {
    Text_BestGrade->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(BestGradeText)), tips[1]));
  }
}

// A type with no row in RoleTips changes nothing, and the icon and tip keep what they showed
// before.
void UIBestGradeController::SetFailedSoldierData(int type) {
  for (const RoleTip& tip : RoleTips) {
    if (tip.roleType != type) continue;
    if (Loader_Role != nullptr) Loader_Role->SetIcon(std::string(UIViewHelper::Public) + tip.icon);
    if (Text_Tip != nullptr) Text_Tip->SetText(LanguageHelper::GetLanguage(tip.text));
  }
}

void UIBestGradeController::AddEvent() {
  if (Btn_Confirm != nullptr) Btn_Confirm->onClick.Add({this, &UIBestGradeController::OnClickBtn_Confirm});
}

void UIBestGradeController::DelEvent() {
  if (Btn_Confirm != nullptr) Btn_Confirm->onClick.Remove({this, &UIBestGradeController::OnClickBtn_Confirm});
}

void UIBestGradeController::OnClickBtn_Confirm(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_BestGrade);
}

}  // namespace siege

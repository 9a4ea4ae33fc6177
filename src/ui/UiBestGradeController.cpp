/*
 * Fills the window from the number list that LostTips returns: the first entry picks a soldier
 * kind, the second is put into the grade text. OpenPanel takes the pause and ClosePanel gives it
 * back. The ports are those of UiVictorController, so they must be set there before this window is
 * used.
 */
#include "src/ui/UiBestGradeController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiVictorController.h"
#include "src/ui/UiViewHelper.h"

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
// One row per soldier kind: the icon's name within the public package and the language id of its
// tip.
constexpr RoleTip RoleTips[] = {
    {UiViewHelper::InfantryRole, "bubingtu2", 100058},
    {UiViewHelper::CavalryRole, "qibingtu2", 100060},
    {UiViewHelper::PikemanRole, "maobingtu2", 100059},
};
}  // namespace

void UiBestGradeController::GetAllComponent() {
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_BestGrade = Find<engine::UiText>("Text_BestGrade");
  Text_Tip = Find<engine::UiText>("Text_Tip");
  Loader_Role = Find<engine::UiLoader>("Loader_Role");
  Btn_Confirm = Find<engine::UiButton>("Btn_Confirm");
}

void UiBestGradeController::OpenPanel() {
  BaseUi::OpenPanel();
  IBattleDialogPorts& ports = UiVictorController::Ports();
  const std::vector<int> tips = ports.LostTips();
  // An empty list leaves icon and tip as the layout has them; the battle is paused either way.
  if (!tips.empty()) SetFailedSoldierData(tips.front());
  ports.GamePause(true, PauseCode);
}

void UiBestGradeController::ClosePanel() {
  BaseUi::ClosePanel();
  // Releases the pause with the same code that OpenPanel took it with, so the two calls pair up.
  UiVictorController::Ports().GamePause(false, PauseCode);
}

void UiBestGradeController::SetText() {
  IBattleDialogPorts& ports = UiVictorController::Ports();
  if (Text_Title != nullptr) {
    Text_Title->SetText(fmt::format("{0} {1}", LanguageHelper::GetLanguage(TitleText), ports.LevelIndex()));
  }
  const std::vector<int> tips = ports.LostTips();
  // The grade is the second entry, so a list with only a soldier kind leaves the text untouched.
  if (Text_BestGrade != nullptr && tips.size() > 1) {
    // The pattern comes from the language table, so fmt cannot check it at compile time; each
    // translation needs a valid placeholder. A list of {kind, 40} puts 40 into it.
    Text_BestGrade->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(BestGradeText)), tips[1]));
  }
}

void UiBestGradeController::SetFailedSoldierData(int type) {
  for (const RoleTip& tip : RoleTips) {
    if (tip.roleType != type) continue;
    if (Loader_Role != nullptr) Loader_Role->SetIcon(std::string(UiViewHelper::Public) + tip.icon);
    if (Text_Tip != nullptr) Text_Tip->SetText(LanguageHelper::GetLanguage(tip.text));
  }
}

void UiBestGradeController::AddEvent() {
  if (Btn_Confirm != nullptr) Btn_Confirm->onClick.Add({this, &UiBestGradeController::OnClickBtn_Confirm});
}

void UiBestGradeController::DelEvent() {
  if (Btn_Confirm != nullptr) Btn_Confirm->onClick.Remove({this, &UiBestGradeController::OnClickBtn_Confirm});
}

void UiBestGradeController::OnClickBtn_Confirm(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  // Only asks for the close; the pause is lifted in ClosePanel.
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_BestGrade);
}

}  // namespace siege

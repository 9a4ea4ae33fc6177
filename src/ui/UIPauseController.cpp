/*
 * Pauses the game while its panel is open and routes the buttons to closing, the handbook, a
 * reset, the main menu or the best-grade window. OpenPanel and ClosePanel switch the same pause
 * code on and off. The best-grade route is a round trip: this panel closes, the other window
 * opens, and its close event brings the panel back through ReopenAfterBestGrade. bestGrade
 * remembers that window in between, so the hook can be taken off later.
 */
#include "src/ui/UIPauseController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIServices.h"
#include "src/ui/UIVictorController.h"

#include <string>

namespace siege {
namespace {
constexpr int TitleText = 100051;
constexpr int HelpText = 100010;
constexpr int ResetText = 100012;
constexpr int BackText = 100013;
constexpr int BestGradeText = 100084;
}  // namespace

// The best-grade window holds a listener with a raw this. It must be dropped here if the round
// trip is unfinished, or a later close would call a destroyed object.
UIPauseController::~UIPauseController() {
  if (bestGrade != nullptr) bestGrade->OnCloseAction -= {this, &UIPauseController::ReopenAfterBestGrade};
}

void UIPauseController::GetAllComponent() {
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  TextTitle = Find<engine::UiText>("TextTitle");
  Btn_Help = Find<engine::UiButton>("Btn_Help");
  Btn_Reset = Find<engine::UiButton>("Btn_Reset");
  Btn_Back = Find<engine::UiButton>("Btn_Back");
  Btn_BestGrade = Find<engine::UiButton>("Btn_BestGrade");
}

void UIPauseController::OpenPanel() {
  BaseUi::OpenPanel();
  UIVictorController::Ports().GamePause(true, PauseCode);
}

void UIPauseController::ClosePanel() {
  engine::Service<UIServices>().PlayNormalBtnSound();
  BaseUi::ClosePanel();
  UIVictorController::Ports().GamePause(false, PauseCode);
}

void UIPauseController::SetText() {
  auto set = [](engine::UiNode* node, int id) {
    if (node != nullptr) node->SetText(LanguageHelper::GetLanguage(id));
  };
  set(TextTitle, TitleText);
  set(Btn_Help, HelpText);
  set(Btn_Reset, ResetText);
  set(Btn_Back, BackText);
  set(Btn_BestGrade, BestGradeText);
}

// One list serves both directions, so a button added here is hooked and unhooked alike. Removal
// has to pass the same object and method as the add did.
void UIPauseController::SubscribeClicks(bool add) {
  auto hook = [add](engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener) {
    SubscribeClick(button, listener, add);
  };
  hook(Btn_Close, {this, &UIPauseController::Btn_CloseDown});
  hook(Btn_Help, {this, &UIPauseController::Btn_HelpDown});
  hook(Btn_Reset, {this, &UIPauseController::Btn_ResetDown});
  hook(Btn_Back, {this, &UIPauseController::Btn_BackDown});
  hook(Btn_BestGrade, {this, &UIPauseController::Btn_BestGradeDown});
}

void UIPauseController::AddEvent() { SubscribeClicks(true); }

void UIPauseController::DelEvent() { SubscribeClicks(false); }

void UIPauseController::Btn_CloseDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Pause);
}

void UIPauseController::Btn_HelpDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().OpenHandBook(0, false);
}

void UIPauseController::Btn_ResetDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  IBattleDialogPorts& ports = UIVictorController::Ports();
  ports.ResetGame();
  // The id is read after ResetGame returns, so the tracked failure carries the level the ports
  // report at that point.
  ports.TrackFailLevel(std::to_string(ports.NowLevelId()));
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Pause);
}

void UIPauseController::Btn_BackDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Pause);
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Battle);
  IBattleDialogPorts& ports = UIVictorController::Ports();
  ports.BackToMainMenu();
  ports.TrackFailLevel(std::to_string(ports.NowLevelId()));
}

void UIPauseController::Btn_BestGradeDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Pause);
  BaseUi* window = engine::Service<UIServices>().OpenWindow(UiEnum::Panel_BestGrade, UiLayer::Low,
                                                            UiPackageEnum::Battle, false, WindowAnimationType::Scale);
  if (window == nullptr) return;
  bestGrade = window;
  // Removing before adding leaves a single subscription even if an earlier visit's hook is still
  // on this window; two would ask for the pause panel twice.
  window->OnCloseAction -= {this, &UIPauseController::ReopenAfterBestGrade};
  window->OnCloseAction += {this, &UIPauseController::ReopenAfterBestGrade};
}

// Works once per visit: it unhooks itself and forgets the window before reopening the panel, so a
// best-grade window opened from elsewhere does not bring the pause panel up.
void UIPauseController::ReopenAfterBestGrade() {
  if (bestGrade != nullptr) bestGrade->OnCloseAction -= {this, &UIPauseController::ReopenAfterBestGrade};
  bestGrade = nullptr;
  engine::Service<UIServices>().OpenWindow(UiEnum::Panel_Pause, UiLayer::Low, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale);
}

}  // namespace siege

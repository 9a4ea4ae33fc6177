/*
 * Holds a pause on the battle for as long as the window is open and turns its buttons into calls
 * on UiServices and the battle ports. OpenPanel and ClosePanel set and lift the pause under one
 * code, so every route out that goes through CloseWindow also resumes the battle. The best grade
 * button leaves a hook on the other window's close action, and that hook opens this window again.
 */
#include "src/ui/UiPauseController.h"

#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiVictorController.h"

#include <string>

namespace siege {
namespace {
constexpr int TitleText = 100051;
constexpr int HelpText = 100010;
constexpr int ResetText = 100012;
constexpr int BackText = 100013;
constexpr int BestGradeText = 100084;
}  // namespace

// The best grade window may still hold the hook set in Btn_BestGradeDown; without this it would
// call a destroyed object.
UiPauseController::~UiPauseController() {
  if (bestGrade != nullptr) bestGrade->OnCloseAction -= {this, &UiPauseController::ReopenAfterBestGrade};
}

void UiPauseController::GetAllComponent() {
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  TextTitle = Find<engine::UiText>("TextTitle");
  Btn_Help = Find<engine::UiButton>("Btn_Help");
  Btn_Reset = Find<engine::UiButton>("Btn_Reset");
  Btn_Back = Find<engine::UiButton>("Btn_Back");
  Btn_BestGrade = Find<engine::UiButton>("Btn_BestGrade");
}

void UiPauseController::OpenPanel() {
  BaseUi::OpenPanel();
  UiVictorController::Ports().GamePause(true, PauseCode);
}

// CloseWindow ends up here, which is why Btn_CloseDown plays no sound of its own.
void UiPauseController::ClosePanel() {
  engine::Service<UiServices>().PlayNormalBtnSound();
  BaseUi::ClosePanel();
  UiVictorController::Ports().GamePause(false, PauseCode);
}

void UiPauseController::SetText() {
  auto set = [](engine::UiNode* node, int id) {
    if (node != nullptr) node->SetText(LanguageHelper::GetLanguage(id));
  };
  set(TextTitle, TitleText);
  set(Btn_Help, HelpText);
  set(Btn_Reset, ResetText);
  set(Btn_Back, BackText);
  set(Btn_BestGrade, BestGradeText);
}

// One list serves both directions, so a button added here is also unhooked by DelEvent.
void UiPauseController::SubscribeClicks(bool add) {
  auto hook = [add](engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener) {
    SubscribeClick(button, listener, add);
  };
  hook(Btn_Close, {this, &UiPauseController::Btn_CloseDown});
  hook(Btn_Help, {this, &UiPauseController::Btn_HelpDown});
  hook(Btn_Reset, {this, &UiPauseController::Btn_ResetDown});
  hook(Btn_Back, {this, &UiPauseController::Btn_BackDown});
  hook(Btn_BestGrade, {this, &UiPauseController::Btn_BestGradeDown});
}

void UiPauseController::AddEvent() { SubscribeClicks(true); }

void UiPauseController::DelEvent() { SubscribeClicks(false); }

void UiPauseController::Btn_CloseDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Pause);
}

void UiPauseController::Btn_HelpDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenHandBook(0, false);
}

void UiPauseController::Btn_ResetDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  IBattleDialogPorts& ports = UiVictorController::Ports();
  ports.ResetGame();
  ports.TrackFailLevel(std::to_string(ports.NowLevelId()));
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Pause);
}

// The pause window closes first, so GamePause(false) has run before the battle window goes and the
// ports leave for the main menu.
void UiPauseController::Btn_BackDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Pause);
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Battle);
  IBattleDialogPorts& ports = UiVictorController::Ports();
  ports.BackToMainMenu();
  ports.TrackFailLevel(std::to_string(ports.NowLevelId()));
}

void UiPauseController::Btn_BestGradeDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Pause);
  BaseUi* window = engine::Service<UiServices>().OpenWindow(UiEnum::Panel_BestGrade, UiLayer::Low,
                                                            UiPackageEnum::Battle, false, WindowAnimationType::Scale);
  // With no window there is no close to wait for, so nothing is hooked and the pause window stays
  // closed.
  if (window == nullptr) return;
  bestGrade = window;
  // UiServices hands back the same window object on each opening. Removing the listener before
  // adding it leaves a single hook, so one close brings the pause window back once.
  window->OnCloseAction -= {this, &UiPauseController::ReopenAfterBestGrade};
  window->OnCloseAction += {this, &UiPauseController::ReopenAfterBestGrade};
}

// Unhooks itself before reopening. Otherwise a later close of the best grade window, opened from
// somewhere else, would bring up the pause window too. Opening the window sets the pause again,
// because closing it had lifted it.
void UiPauseController::ReopenAfterBestGrade() {
  if (bestGrade != nullptr) bestGrade->OnCloseAction -= {this, &UiPauseController::ReopenAfterBestGrade};
  bestGrade = nullptr;
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Pause, UiLayer::Low, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale);
}

}  // namespace siege

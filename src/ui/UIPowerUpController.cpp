/*
 * Runs the power-up window: builds a SoldierCom per soldier kind, shows the gold total and ties
 * the window to a guide. GetAllComponent has to come before AddEvent and OpenPanel, because they
 * loop over the panels it creates. Game data comes through the ports held in a GamePorts service
 * slot. A gold change reaches the window and each panel by separate RefreshGold listeners. The
 * guide works both ways: the window reports being shown and closed, and the guide asks it to point
 * out a button.
 */
#include "src/ui/UIPowerUpController.h"

#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UIServices.h"
#include "src/ui/UIViewHelper.h"

namespace siege {
namespace {

// Steps 2 and 5 are the ones this window reports to the guide; steps 1 and 3 are the ones it
// answers with a mask.
constexpr int ShownStep = 2;
constexpr int ClosedStep = 5;
constexpr int MaskPowerUpStep = 1;
constexpr int MaskCloseStep = 3;

}  // namespace

void UIPowerUpController::SetPorts(std::shared_ptr<IPowerUpPorts> value) {
  engine::Service<GamePorts<IPowerUpPorts>>().Slot() = std::move(value);
}

// Dereferences the slot without a test, so SetPorts must have stored an object first. Fetch the
// reference when needed; replacing the ports can leave an old one dangling.
IPowerUpPorts& UIPowerUpController::Ports() { return *engine::Service<GamePorts<IPowerUpPorts>>().Slot(); }

UIPowerUpController::UIPowerUpController() = default;

UIPowerUpController::~UIPowerUpController() {
  // The bus and the ports must not keep calling a window that is gone.
  if (eventsAdded) DelEvent();
}

void UIPowerUpController::GetAllComponent() {
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  List_Soldiers = Find<engine::UiList>("List_Soldiers");
  Bg = Find<engine::UiGraph>("Bg");
  Btn_Gold = Find<engine::UiButton>("Btn_Gold");
  Soldiers.clear();
  if (List_Soldiers == nullptr) return;
  // The rows are filled by the SoldierCom objects below, so no renderer is left to run when the
  // item count is set.
  List_Soldiers->itemRenderer = nullptr;
  List_Soldiers->SetNumItems(SoldierKinds);
  for (int kind = 0; kind < SoldierKinds; ++kind) {
    auto* view = dynamic_cast<engine::UiComponent*>(List_Soldiers->ItemAt(kind));
    if (view == nullptr) continue;
    auto soldier = std::make_unique<SoldierCom>(*view, *this, kind);
    soldier->InitData();
    soldier->SetIcon(UIViewHelper::GetSoldierTyoeIcon(kind));
    Soldiers.push_back(std::move(soldier));
  }
}

// Searches by kind and not by index: a row without a usable view is skipped in GetAllComponent,
// which shifts the later panels forward.
SoldierCom* UIPowerUpController::Soldier(int kind) const {
  for (const auto& soldier : Soldiers) {
    if (soldier->Kind() == kind) return soldier.get();
  }
  return nullptr;
}

void UIPowerUpController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_Close, {this, &UIPowerUpController::OnClose}, add);
  SubscribeClick(Btn_Gold, {this, &UIPowerUpController::OnGold}, add);
  if (Bg == nullptr) return;
  if (add) {
    Bg->onClick.Add({this, &UIPowerUpController::OnClose});
  } else {
    Bg->onClick.Remove({this, &UIPowerUpController::OnClose});
  }
}

void UIPowerUpController::AddEvent() {
  eventsAdded = true;
  SubscribeClicks(true);
  EventServices::AddListener(CustomEventType::RefreshGold, this, &UIPowerUpController::SetGoldNub);
  for (auto& soldier : Soldiers) soldier->RegistEvent();
  // The guide keeps a function that captures this, and the this pointer is also the key for
  // UnlistenGuide, so DelEvent must follow before the window is destroyed.
  Ports().ListenGuide(this, [this](int guideType, int step) { DoGuide(guideType, step); });
}

void UIPowerUpController::DelEvent() {
  eventsAdded = false;
  SubscribeClicks(false);
  EventServices::RemoveListener(CustomEventType::RefreshGold, this, &UIPowerUpController::SetGoldNub);
  for (auto& soldier : Soldiers) soldier->DelEvent();
  Ports().UnlistenGuide(this);
}

void UIPowerUpController::OpenPanel() {
  BaseUi::OpenPanel();
  RefreshData();
}

void UIPowerUpController::RefreshData() {
  SetGoldNub();
  for (auto& soldier : Soldiers) {
    soldier->RefreshData();
    soldier->RefreshSoldierData();
    soldier->RefreshConsume();
  }
}

void UIPowerUpController::SetGoldNub() {
  if (Btn_Gold != nullptr) Btn_Gold->SetTitle(StringHelper::SetNumToKMB(std::to_string(Ports().Gold())));
}

void UIPowerUpController::OnGold(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().OpenGoldReward(0, false, UiLayer::Low);
}

void UIPowerUpController::OnClose(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_PowerUp);
}

void UIPowerUpController::AddGuide() {
  if (Ports().IsGuideOver(GuideIntensify)) return;
  guideShownHooked = true;
  guideClosedHooked = true;
  OnShownAction += {this, &UIPowerUpController::ReportShown};
  OnCloseAction += {this, &UIPowerUpController::ReportClosed};
}

// Each report stays hooked until the guide takes it, so a visit before its step comes round counts later.
void UIPowerUpController::ReportShown() {
  // A false answer from DoStepGuide leaves the hook and flag alone for the next showing. Once the
  // step is taken, the flag also stops any further report.
  if (!guideShownHooked || !Ports().DoStepGuide(GuideIntensify, {ShownStep})) return;
  guideShownHooked = false;
  OnShownAction -= {this, &UIPowerUpController::ReportShown};
}

void UIPowerUpController::ReportClosed() {
  if (!guideClosedHooked || !Ports().DoStepGuide(GuideIntensify, {ClosedStep})) return;
  guideClosedHooked = false;
  OnCloseAction -= {this, &UIPowerUpController::ReportClosed};
}

void UIPowerUpController::DoGuide(int guideType, int step) {
  if (guideType != GuideIntensify) return;
  engine::UiNode* target = nullptr;
  // The first panel in the list supplies the button to point at. Other steps, or a missing button,
  // leave target null and no mask is shown.
  if (step == MaskPowerUpStep && !Soldiers.empty()) target = Soldiers.front()->PowerUpButton();
  if (step == MaskCloseStep) target = Btn_Close;
  if (target != nullptr) Ports().ShowMask(target, MaskBox);
}

}  // namespace siege

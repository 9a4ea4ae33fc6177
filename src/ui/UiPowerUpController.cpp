/*
 * Fills a list with one panel per soldier kind, keeps their figures and the gold counter current,
 * and reports visits to the tutorial guide. GetAllComponent builds the panels, AddEvent connects
 * them, the gold event and the guide to this window, and DelEvent undoes the same set. Game data
 * and guide calls go through the shared ports slot, while opening and closing windows goes through
 * UiServices.
 */
#include "src/ui/UiPowerUpController.h"

#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

namespace siege {
namespace {

constexpr int ShownStep = 2;
constexpr int ClosedStep = 5;
constexpr int MaskPowerUpStep = 1;
constexpr int MaskCloseStep = 3;

}  // namespace

void UiPowerUpController::SetPorts(std::shared_ptr<IPowerUpPorts> value) {
  engine::Service<GamePorts<IPowerUpPorts>>().Slot() = std::move(value);
}

// Dereferences the slot unchecked, so it has to hold an object whenever the window or one of its
// panels asks.
IPowerUpPorts& UiPowerUpController::Ports() { return *engine::Service<GamePorts<IPowerUpPorts>>().Slot(); }

UiPowerUpController::UiPowerUpController() = default;

UiPowerUpController::~UiPowerUpController() {
  // The bus and the ports must not keep calling a window that is gone. This class's own
  // DelEvent: a destructor never reaches an override.
  if (eventsAdded) UiPowerUpController::DelEvent();
}

void UiPowerUpController::GetAllComponent() {
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  List_Soldiers = Find<engine::UiList>("List_Soldiers");
  Bg = Find<engine::UiGraph>("Bg");
  Btn_Gold = Find<engine::UiButton>("Btn_Gold");
  // Dropped before the list is touched, so a second call cannot leave panels that wrap views from
  // the earlier pass.
  Soldiers.clear();
  if (List_Soldiers == nullptr) return;
  List_Soldiers->itemRenderer = nullptr;
  List_Soldiers->SetNumItems(SoldierKinds);
  for (int kind = 0; kind < SoldierKinds; ++kind) {
    auto* view = dynamic_cast<engine::UiComponent*>(List_Soldiers->ItemAt(kind));
    // A kind whose item is no component gets no panel. From then on a panel's position in Soldiers
    // can differ from its kind, which is why Soldier() compares Kind() and does not index.
    if (view == nullptr) continue;
    auto soldier = std::make_unique<SoldierCom>(*view, *this, kind);
    soldier->InitData();
    soldier->SetIcon(UiViewHelper::GetSoldierTypeIcon(kind));
    Soldiers.push_back(std::move(soldier));
  }
}

SoldierCom* UiPowerUpController::Soldier(int kind) const {
  for (const auto& soldier : Soldiers) {
    if (soldier->Kind() == kind) return soldier.get();
  }
  return nullptr;
}

void UiPowerUpController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_Close, {this, &UiPowerUpController::OnClose}, add);
  SubscribeClick(Btn_Gold, {this, &UiPowerUpController::OnGold}, add);
  if (Bg == nullptr) return;
  if (add) {
    Bg->onClick.Add({this, &UiPowerUpController::OnClose});
  } else {
    Bg->onClick.Remove({this, &UiPowerUpController::OnClose});
  }
}

// The flag tells the destructor that listeners are still out. The guide callback captures this, so
// it must be withdrawn through UnlistenGuide before the window goes; the window's address is the
// key for both calls.
void UiPowerUpController::AddEvent() {
  eventsAdded = true;
  SubscribeClicks(true);
  EventServices::AddListener(CustomEventType::RefreshGold, this, &UiPowerUpController::SetGoldNub);
  for (auto& soldier : Soldiers) soldier->RegisterEvent();
  Ports().ListenGuide(this, [this](int guideType, int step) { DoGuide(guideType, step); });
}

void UiPowerUpController::DelEvent() {
  eventsAdded = false;
  SubscribeClicks(false);
  EventServices::RemoveListener(CustomEventType::RefreshGold, this, &UiPowerUpController::SetGoldNub);
  for (auto& soldier : Soldiers) soldier->DelEvent();
  Ports().UnlistenGuide(this);
}

void UiPowerUpController::OpenPanel() {
  BaseUi::OpenPanel();
  RefreshData();
}

void UiPowerUpController::RefreshData() {
  SetGoldNub();
  for (auto& soldier : Soldiers) {
    soldier->RefreshData();
    soldier->RefreshSoldierData();
    soldier->RefreshConsume();
  }
}

void UiPowerUpController::SetGoldNub() {
  if (Btn_Gold != nullptr) Btn_Gold->SetTitle(StringHelper::SetNumToKMB(std::to_string(Ports().Gold())));
}

void UiPowerUpController::OnGold(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenGoldReward(0, false, UiLayer::Low);
}

void UiPowerUpController::OnClose(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_PowerUp);
}

// Once the guide is over nothing is hooked. Otherwise two independent reports wait, one for the
// window being shown and one for it being closed, each with its own flag.
void UiPowerUpController::AddGuide() {
  if (Ports().IsGuideOver(GuideIntensify)) return;
  guideShownHooked = true;
  guideClosedHooked = true;
  OnShownAction += {this, &UiPowerUpController::ReportShown};
  OnCloseAction += {this, &UiPowerUpController::ReportClosed};
}

// Each report stays hooked until the guide takes it, so a visit before its step comes round counts later.
void UiPowerUpController::ReportShown() {
  // The flag is tested first, so a report already taken does not ask the guide again. When
  // DoStepGuide returns false the hook stays for the next visit.
  if (!guideShownHooked || !Ports().DoStepGuide(GuideIntensify, {ShownStep})) return;
  guideShownHooked = false;
  OnShownAction -= {this, &UiPowerUpController::ReportShown};
}

void UiPowerUpController::ReportClosed() {
  if (!guideClosedHooked || !Ports().DoStepGuide(GuideIntensify, {ClosedStep})) return;
  guideClosedHooked = false;
  OnCloseAction -= {this, &UiPowerUpController::ReportClosed};
}

// Points the guide's mask at the button a step is about: step 1 at the first panel's power-up
// button, step 3 at the close button. Other steps, other guides, an empty panel list or a missing
// button leave the mask alone.
void UiPowerUpController::DoGuide(int guideType, int step) {
  if (guideType != GuideIntensify) return;
  engine::UiNode* target = nullptr;
  if (step == MaskPowerUpStep && !Soldiers.empty()) target = Soldiers.front()->PowerUpButton();
  if (step == MaskCloseStep) target = Btn_Close;
  if (target != nullptr) Ports().ShowMask(target, MaskBox);
}

}  // namespace siege

/*
 * Flies a batch of icons from a pool to a target and reports once when they have landed and faded.
 * Fly moves icons from the pool to the active list and starts a timer that launches them one by
 * one. Each landing leads to CheckFlight, which starts the fade when nothing is waiting or in the
 * air, and the first finished fade leads to FinalCheck, which closes the window and runs the
 * callback. ClosePanel returns the icons to the pool and raises the flight number, which makes
 * late callbacks of that flight do nothing.
 */
#include "src/ui/UiFlyItemController.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiPackage.h"
#include "src/base/TimerService.h"
#include "src/ui/UiServices.h"

#include <algorithm>
#include <random>

namespace siege {
namespace {
constexpr const char* IconLoader = "Loader_Item1";
}  // namespace

void FlyItem::Bind(std::shared_ptr<engine::UiComponent> view, UiFlyItemController* parent) {
  View = std::move(view);
  Parent = parent;
  icon = View->GetChild<engine::UiLoader>(IconLoader);
  Fly = View->GetTransition("Fly");
  Hide = View->GetTransition("Hide");
  // The flight positions name where the icon's centre goes.
  View->SetPivot(0.5f, 0.5f, true);
  View->SetVisible(false);
  View->SetTouchable(false);
}

void UiFlyItemController::GetAllComponent() {
  flyItems.clear();
  for (int i = 1; i <= PlacedItems; ++i) {
    auto* node = Find<engine::UiComponent>(ItemPrefix + std::to_string(i));
    if (node == nullptr) continue;
    auto item = std::make_shared<FlyItem>();
    item->Bind(std::static_pointer_cast<engine::UiComponent>(node->shared_from_this()), this);
    flyItems.push_back(item);
  }
  // With the pivot at the centre, half the size puts the icon's corner at the origin: an 80 by 80
  // icon rests at (40, 40).
  if (!flyItems.empty()) DefaultPos = flyItems.front()->View->Size() * 0.5f;
}

void UiFlyItemController::OpenPanel() {
  BaseUi::OpenPanel();
  // Indexes into curList, which ClosePanel empties, so both start again from zero.
  curIndex = 0;
  isComplete = false;
}

int UiFlyItemController::FlyingCount() const {
  // Icons still waiting for their launch count as flying: the flight is not over before they land.
  int flying = pendingLaunches;
  for (const auto& item : curList) flying += item->State == 1 ? 1 : 0;
  return flying;
}

void UiFlyItemController::Fly(glm::vec2 from, glm::vec2 to, const std::string& iconUrl, std::pair<int, int> spread,
                              int number, std::function<void()> onComplete) {
  // A flight started while another is under way joins it: the arrival is reported once all have landed.
  complete = std::move(onComplete);
  isComplete = false;
  // Grows the pool only by what is lacking: with three icons pooled and five wanted, two are
  // created. They go back to the pool at the close and serve later flights.
  while (static_cast<int>(flyItems.size()) < number) {
    auto view = std::dynamic_pointer_cast<engine::UiComponent>(
        engine::UiPackage::CreateObject(ToString(UiPackageEnum::Public), ItemComponent));
    if (!view) break;
    ContentPane()->AddChild(view);
    auto item = std::make_shared<FlyItem>();
    item->Bind(view, this);
    flyItems.push_back(item);
  }
  // If creating an icon failed, the flight goes on with fewer.
  const int count = std::min(number, static_cast<int>(flyItems.size()));
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<FlyItem> item = flyItems.back();
    flyItems.pop_back();
    if (item->icon != nullptr) item->icon->SetIcon(iconUrl);
    curList.push_back(item);
  }
  // With nothing to launch no landing will ever report, so the end is checked here. Icons of an
  // earlier call still in the air hold it back.
  if (count <= 0) {
    FinalCheck();
    return;
  }
  pendingLaunches += count;
  // Each call launches its own slice of curList: a first call for three icons takes 0 to 2, and a
  // second for two that joins it takes 3 and 4.
  const int first = curIndex;
  const int last = curIndex + count;
  curIndex = last;
  auto next = std::make_shared<int>(first);
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  launchTimers.push_back(engine::Service<TimerService>().Decrease(
      FlightSeconds, nullptr, LaunchInterval, [self, next, last, from, to, spread] {
        auto window = std::dynamic_pointer_cast<UiFlyItemController>(self.lock());
        if (!window || *next >= last || *next >= static_cast<int>(window->curList.size())) return true;
        // Lowered just before Launch sets the state to 1, so an icon is not counted twice.
        --window->pendingLaunches;
        window->Launch(*window->curList[static_cast<size_t>(*next)], from, to, spread);
        ++*next;
        return *next >= last;
      }));
}

void UiFlyItemController::Launch(FlyItem& item, glm::vec2 from, glm::vec2 to, std::pair<int, int> spread) {
  // The scatter is only for the eye and flies on while the next battle begins: it draws from a
  // generator of its own, so the battle's draws never depend on how many coins flew before it.
  static std::mt19937_64 scatter(ScatterSeed);
  auto r = [spread] {
    // Both ends are included, and the max keeps the range valid when the pair is reversed: (20,
    // -20) yields 20 each time.
    std::uniform_int_distribution<int> draw(spread.first, std::max(spread.first, spread.second));
    return static_cast<float>(draw(scatter));
  };
  if (item.icon != nullptr) item.icon->SetXY(0.0f, 0.0f);
  item.View->SetXY(DefaultPos.x, DefaultPos.y);
  item.View->SetAlpha(1.0f);
  item.View->SetScale(1.0f, 1.0f);
  item.View->SetVisible(true);
  item.State = 1;
  const int run = flight;
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  FlyItem* flying = &item;
  auto arrived = [self, flying, run] {
    auto window = std::dynamic_pointer_cast<UiFlyItemController>(self.lock());
    // The window is checked before the raw icon pointer is used, since its two lists own the icon.
    // A different flight number means the window was closed since the launch.
    if (!window || window->flight != run) return;
    flying->State = 0;
    window->CheckFlight();
  };
  if (item.Fly == nullptr) {
    // Without a transition the icon counts as landed at once, or the flight would never end.
    arrived();
    return;
  }
  item.Fly->SetValue("StartPos1", {from.x + r(), from.y + r()});
  item.Fly->SetValue("StartPos1_1", {from.x + r(), from.y + r()});
  item.Fly->SetValue("EndPos1", {to.x, to.y});
  item.Fly->Play(arrived);
}

void UiFlyItemController::CheckFlight() {
  if (FlyingCount() > 0) return;
  const int run = flight;
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  auto hidden = [self, run] {
    auto window = std::dynamic_pointer_cast<UiFlyItemController>(self.lock());
    if (window && window->flight == run) window->FinalCheck();
  };
  // Iterates over a copy, because hidden may run at once and lead to ClosePanel, which empties
  // curList.
  std::vector<std::shared_ptr<FlyItem>> items = curList;
  for (const auto& item : items) {
    if (item->Hide != nullptr) {
      item->Hide->Play(hidden);
    } else {
      hidden();
    }
  }
}

void UiFlyItemController::FinalCheck() {
  // Each icon's fade ends here, but only the first gets through. The count is asked again because
  // Fly may have added icons during the fade.
  if (isComplete || FlyingCount() > 0) return;
  isComplete = true;
  // The callback is taken out and the window closed before it runs, so it can start a new flight
  // without that one losing its callback or being closed here.
  std::function<void()> done = std::move(complete);
  complete = nullptr;
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_FlyItem);
  if (done) done();
}

void UiFlyItemController::ClosePanel() {
  for (const auto& timer : launchTimers) timer->SetIsTerminate(true);
  launchTimers.clear();
  pendingLaunches = 0;
  // Raised before the transitions are stopped, so a callback fired by the stop is already out of
  // date.
  ++flight;
  for (const auto& item : curList) {
    if (item->Fly != nullptr) item->Fly->Stop(true, false);
    if (item->Hide != nullptr) item->Hide->Stop(true, false);
    item->State = 0;
    item->View->SetVisible(false);
    flyItems.push_back(item);
  }
  curList.clear();
  // A flight cut short by closing does not report its arrival, as FinalCheck now returns early.
  isComplete = true;
  BaseUi::ClosePanel();
}

}  // namespace siege

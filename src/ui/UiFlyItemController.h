// UiFlyItemController: the flying-item window (Panel_FlyItem, layer High).
// It launches a handful of icons one after another from a point, lets each
// curve to a target, fades them out once all have arrived and then reports
// the arrival once and closes. The main menu flies its gold with it.
#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiLoader.h"
#include "src/base/Clock.h"
#include "src/ui/BaseUi.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace siege {

class UiFlyItemController;

// One flying icon: a "Com_FlyItem" view with its loader and its two transitions.
class FlyItem {
public:
  std::shared_ptr<engine::UiComponent> View;
  UiFlyItemController* Parent = nullptr;
  engine::UiLoader* icon = nullptr;
  engine::UiTransition* Fly = nullptr;
  engine::UiTransition* Hide = nullptr;
  int State = 0;

  void Bind(std::shared_ptr<engine::UiComponent> view, UiFlyItemController* parent);
};

class UiFlyItemController : public BaseUi {
public:
  static constexpr const char* ItemPrefix = "Com_Item";
  static constexpr const char* ItemComponent = "Com_FlyItem";
  static constexpr int PlacedItems = 3;
  static constexpr float FlightSeconds = 10.0f;
  static constexpr float LaunchInterval = 0.02f;
  static constexpr uint64_t ScatterSeed = 20261225;

  std::vector<std::shared_ptr<FlyItem>> flyItems;
  std::vector<std::shared_ptr<FlyItem>> curList;
  int curIndex = 0;
  bool isComplete = false;
  glm::vec2 DefaultPos{0.0f};
  std::function<void()> complete;

  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;

  // Flies `number` icons from `from` to `to` (window coordinates), each start spread by a random
  // offset within `spread`; `onComplete` runs once when all have arrived and faded.
  void Fly(glm::vec2 from, glm::vec2 to, const std::string& iconUrl, std::pair<int, int> spread, int number,
           std::function<void()> onComplete);
  int FlyingCount() const;

private:
  void Launch(FlyItem& item, glm::vec2 from, glm::vec2 to, std::pair<int, int> spread);
  void CheckFlight();
  void FinalCheck();

  std::vector<std::shared_ptr<Clock>> launchTimers;
  int pendingLaunches = 0;
  // Bumped at every close, so that the transitions of a finished flight cannot end a later one.
  int flight = 0;
};

}  // namespace siege

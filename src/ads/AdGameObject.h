// AdGameObject: the runner on the scene object "AdGroupController". Every
// 0.1 s of real time it runs the registered actions (the show wait) and hands
// an ended show to the waterfall; 5 s after it starts, and then every 30 s,
// it asks the waterfall to preload.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"

#include <vector>

namespace siege {

class AdGameObject : public engine::Component {
public:
  static constexpr double TickSeconds = 0.1;
  static constexpr double PreloadDelaySeconds = 5.0;
  static constexpr double PreloadIntervalSeconds = 30.0;

  using Action = engine::Delegate<void()>;

  std::vector<Action> Actions;
  std::vector<Action> AddActions;
  std::vector<Action> RemoveActions;

  // Both take effect at the next tick; removing an action still waiting to be added cancels the addition.
  void AddAction(const Action& action);
  void RemoveAction(const Action& action);

  void OnEnable() override;
  void Update(float dt) override;

  // One 0.1 s call: pending removals, then additions, then every action, then an ended show.
  void Tick();

private:
  engine::Routine PreloadLoop();

  double sinceTick = 0.0;
  bool started = false;
};

}  // namespace siege

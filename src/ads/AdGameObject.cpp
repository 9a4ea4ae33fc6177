#include "src/ads/AdGameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/ads/AdGroupController.h"
#include "src/ads/NetworkAdController.h"

#include <algorithm>

namespace siege {

void AdGameObject::AddAction(const Action& action) { AddActions.push_back(action); }

void AdGameObject::RemoveAction(const Action& action) {
  // An action removed before its addition took effect must not start running at the next tick.
  auto pending = std::find(AddActions.rbegin(), AddActions.rend(), action);
  if (pending != AddActions.rend()) {
    AddActions.erase(std::next(pending).base());
    return;
  }
  RemoveActions.push_back(action);
}

void AdGameObject::OnEnable() {
  if (started) return;
  started = true;
  // The first call is due at once; it runs in the first update, after the controller exists.
  sinceTick = TickSeconds;
  engine::World::Current().StartRoutine(GetObject(), PreloadLoop());
}

void AdGameObject::Update(float /*dt*/) {
  sinceTick += engine::Time::unscaledDeltaTime;
  // Half a microsecond of slack keeps sums of frame times from missing a tick by rounding.
  constexpr double Slack = 5e-7;
  while (sinceTick + Slack >= TickSeconds) {
    sinceTick -= TickSeconds;
    Tick();
  }
}

void AdGameObject::Tick() {
  for (const Action& removed : RemoveActions) {
    auto it = std::find(Actions.rbegin(), Actions.rend(), removed);
    if (it != Actions.rend()) Actions.erase(std::next(it).base());
  }
  RemoveActions.clear();
  Actions.insert(Actions.end(), AddActions.begin(), AddActions.end());
  AddActions.clear();
  // Actions may add or remove others while they run; the copy keeps this walk unchanged.
  std::vector<Action> running = Actions;
  for (const Action& action : running) action();

  if (!engine::HasService<NetworkAdController>() || !engine::HasService<AdGroupController>()) return;
  AdBase* ended = nullptr;
  if (engine::Service<NetworkAdController>().GetCurrentShowingAd(ended) && ended != nullptr) {
    engine::Log::Info("检查广告关闭");
    engine::Service<AdGroupController>().OnUnitClosed(ended->UnitId, ended->IsShowSuccess);
  }
}

engine::Routine AdGameObject::PreloadLoop() {
  co_await engine::RealSeconds(PreloadDelaySeconds);
  while (true) {
    if (engine::HasService<AdGroupController>()) engine::Service<AdGroupController>().PreLoad();
    co_await engine::RealSeconds(PreloadIntervalSeconds);
  }
}

}  // namespace siege

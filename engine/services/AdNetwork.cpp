/*
 * Load and show requests become timed entries and queued events, and Pump settles them in a fixed
 * order: start-up, due loads, overlay, then event delivery. The request methods never invoke an
 * ad's listeners themselves; their answers go through Post. Both queues hold ads weakly, while
 * `showing` holds the ad on screen strongly until its overlay closes.
 */
#include "engine/services/AdNetwork.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworkRewardedAd.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Pumps the network after the frame's updates, so answers reach the game between its ticks.
class AdNetworkPump : public WorldSystem {
public:
  void LateFrame(float /*dt*/, float /*unscaledDt*/) override {
    if (engine::HasService<AdNetwork>()) engine::Service<AdNetwork>().Pump(Time::realtimeSinceStartup);
  }
};

}  // namespace

AdNetwork::AdNetwork() = default;

void AdNetwork::Configure(const AdNetworkSettings& value) { settings = value; }

double AdNetwork::Now() { return Time::realtimeSinceStartup; }

// Looks in the current world on every call, so a world without the pump gets one and a world that
// has it gets no second.
void AdNetwork::EnsurePump() {
  World& world = World::Current();
  if (world.GetSystem<AdNetworkPump>() == nullptr) world.AddSystem(std::make_unique<AdNetworkPump>());
}

// Negative settings count as zero, so nothing falls due before it was requested.
double AdNetwork::Delay(double seconds) const { return settings.Instant ? 0.0 : std::max(0.0, seconds); }

void AdNetwork::Initialize(std::function<void()> callback) {
  EnsurePump();
  if (initRequested) return;
  initRequested = true;
  onInitialized = std::move(callback);
  initAt = Now() + Delay(settings.InitDelaySeconds);
}

// A forced load failure wins over the fill rate, while ShowError lets loads proceed as usual. With
// a fill rate of 0.7, a draw of 0.69 fills and 0.7 does not. Rates at or beyond 0 and 1 are
// settled without drawing a random number.
std::optional<std::string> AdNetwork::DrawLoadOutcome() const {
  switch (settings.FailureMode) {
    case AdNetworkFailureMode::LoadError: return std::string(InternalError);
    case AdNetworkFailureMode::NoFill: return std::string(NoFillError);
    case AdNetworkFailureMode::None:
    case AdNetworkFailureMode::ShowError: break;
  }
  if (settings.FillRate >= 1.0) return std::nullopt;
  if (settings.FillRate <= 0.0 || Random::Value() >= settings.FillRate) return std::string(NoFillError);
  return std::nullopt;
}

void AdNetwork::RequestLoad(AdNetworkAd& ad) {
  EnsurePump();
  if (ad.loading) return;
  if (!initialized) {
    Post(ad, [](AdNetworkAd& target) { target.OnAdFailedToLoad.Invoke(NotInitializedError); });
    return;
  }
  ad.loading = true;
  // Reloading an ad that was ready makes it unshowable until the new load is settled.
  ad.loaded = false;
  // The outcome is fixed at request time, so later settings changes do not affect it. With a
  // one-second delay, a request at 10.0 is settled by the first pump at 11.0 or later.
  loads.push_back({ad.weak_from_this(), Now() + Delay(settings.LoadDelaySeconds), DrawLoadOutcome()});
}

void AdNetwork::FailShow(AdNetworkAd& ad, const std::string& error) {
  Post(ad, [error](AdNetworkAd& target) { target.OnAdFailedToShow.Invoke(error); });
}

void AdNetwork::RequestShow(AdNetworkAd& ad) {
  EnsurePump();
  if (!initialized) return FailShow(ad, NotInitializedError);
  if (!ad.loaded) return FailShow(ad, NotLoadedError);
  if (overlay.Visible()) return FailShow(ad, BusyError);
  // The load is used up before the forced ShowError is checked, so that failure needs a fresh
  // load. The refusals above leave `loaded` as it was.
  ad.loaded = false;
  if (settings.FailureMode == AdNetworkFailureMode::ShowError) return FailShow(ad, ShowError);

  showing = ad.shared_from_this();
  Post(ad, [](AdNetworkAd& target) { target.OnAdOpening.Invoke(); });
  std::weak_ptr<AdNetworkAd> weak = showing;
  AdNetworkOverlay::Callbacks callbacks;
  if (ad.format == AdNetworkAd::Format::Rewarded) {
    callbacks.CountdownEnded = [this, weak] {
      if (auto target = weak.lock()) {
        // The cast holds because this callback is installed only for Format::Rewarded, which
        // AdNetworkRewardedAd passes to its base.
        Post(*target, [](AdNetworkAd& shown) { static_cast<AdNetworkRewardedAd&>(shown).OnUserEarnedReward.Invoke(); });
      }
    };
  }
  callbacks.Closed = [this, weak] {
    if (auto target = weak.lock()) Post(*target, [](AdNetworkAd& shown) { shown.OnAdClosed.Invoke(); });
    showing.reset();
  };
  overlay.Open(ad.placementId, ad.format == AdNetworkAd::Format::Rewarded, Delay(settings.LengthSeconds), Now(),
               std::move(callbacks));
}

void AdNetwork::Forget(AdNetworkAd& ad) {
  std::erase_if(loads, [&](const PendingLoad& load) {
    auto target = load.Ad.lock();
    return !target || target.get() == &ad;
  });
  // Closing runs the Closed callback, which posts OnAdClosed and releases `showing`. Destroy has
  // already marked the ad, so Pump discards that event.
  if (showing.get() == &ad) overlay.Close();
}

void AdNetwork::Post(AdNetworkAd& ad, std::function<void(AdNetworkAd&)> deliver) {
  events.push_back({ad.weak_from_this(), std::move(deliver)});
}

void AdNetwork::Pump(double now) {
  if (initRequested && !initialized && now >= initAt) {
    initialized = true;
    if (auto callback = std::exchange(onInitialized, nullptr)) callback();
  }

  std::vector<PendingLoad> due;
  std::erase_if(loads, [&](PendingLoad& load) {
    if (load.DueAt > now) return false;
    due.push_back(std::move(load));
    return true;
  });
  for (PendingLoad& load : due) {
    auto ad = load.Ad.lock();
    if (!ad || ad->destroyed) continue;
    // The flags change before the event is delivered below, so an OnAdLoaded listener can show the
    // ad straight away.
    ad->loading = false;
    ad->loaded = !load.Error.has_value();
    if (load.Error) {
      Post(*ad, [error = *load.Error](AdNetworkAd& target) { target.OnAdFailedToLoad.Invoke(error); });
    } else {
      Post(*ad, [](AdNetworkAd& target) { target.OnAdLoaded.Invoke(); });
    }
  }

  // Runs before the batch is taken, so a countdown end or close reaches listeners in this same
  // pump. In Instant mode one pump delivers OnAdOpening, the reward and OnAdClosed in that order.
  overlay.Advance(now, settings.AutoClose || settings.Instant);

  // Answers posted by listeners during this delivery wait for the next pump.
  std::vector<PendingEvent> batch = std::exchange(events, {});
  for (PendingEvent& event : batch) {
    // Holding the ad keeps it alive while its own listener lets go of it.
    std::shared_ptr<AdNetworkAd> ad = event.Ad.lock();
    // Checked per event, because an earlier listener in the batch may have destroyed this ad.
    if (ad && !ad->destroyed) event.Deliver(*ad);
  }
}

}  // namespace engine
